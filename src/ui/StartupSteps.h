#pragma once

namespace orvelle::startup {

// The numbers the error report names for each step of the window's start-up ("Form_Load"),
// whichever part runs it: one table, so the numbers stay as the reports have always read.
enum Step {
    Skin = 4,
    Caption = 6,
    Icon = 7,
    Title = 8,
    HasHandPointer = 10,
    HandPointer = 12,
    ReadSnapshot = 17,
    BuildSnapshot = 18,
    ListHeader = 53,
    ListColumnWidth = 55,
    FirstPosition = 57, // one step per position, every other line
    RestorePosition = 75,
    RestoreBoxColor = 77,
    RestoreFontColor = 79,
    RestoreOutputFolder = 81,
    ReadBackground = 83,
    TransparentBackground = 85,
    SolidBackground = 88,
    RestoreMilliseconds = 91,
    ReadSaveToFolder = 93,
    ReadSaveBesideSource = 95,
    CheckSaveOption = 97,
    EnableFolderRow = 99,
    DisableFolderRow = 102,
    RestoreFontName = 105,
    RestoreFontSize = 107,
    StampColor = 109,
    DefaultStampText = 111,
    FirstStampKind = 113, // one step per stamp kind of a fixed text, every other line
    RestoreStampKind = 145,
    ShowStampText = 147,
    FirstRunningKind = 149, // the running kinds and the pattern after the sixteen, likewise
    RestoreSize = 190,
    RestoreClockCorrection = 192,
    CheckFont = 194,
};

} // namespace orvelle::startup
