#pragma once

#include <QString>

namespace orvelle {

// What "Help" shows: each stamp kind with an example, the fields of a pattern, where the
// results go and under which names, what is kept from the source, and the keys. Ends with
// where to ask questions when `supportPage` is a real address.
QString helpText(const QString& supportPage);

// Whether a web or mail address lies in a domain reserved for examples and tests (RFC 2606:
// example, example.com/.net/.org, .test, .invalid, .localhost), so it must not be shown as
// one to use.
bool isPlaceholderAddress(const QString& address);

} // namespace orvelle
