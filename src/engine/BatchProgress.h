#pragma once

#include <QList>

#include <optional>

namespace orvelle {

// How far a batch has come and how long its rest takes. Each file weighs as much as it is
// long, so a long film counts for more than a short clip; a file whose length is not known
// yet weighs as much as the known ones do on average.
//
// The time left comes from what the files done so far took, from taking their place to
// being done: a cost per file (opening, starting the encoder, checking the result) and a
// cost per second of video, the encoders' own pace, told apart by the files' different
// lengths. Until two files are done, the encoders' pace so far and what starting a file
// cost stand in. The files still to do are shared out among the places the run has, as the
// run shares them, so a long file left alone at the end takes as long as it takes on one
// encoder. Times are seconds since the run started.
class BatchProgress {
public:
    explicit BatchProgress(int files = 0, int jobs = 1);

    // A file's length in seconds; none or zero: not known.
    void setLength(int index, double seconds);
    // The file takes a place among the files at work.
    void started(int index, double at);
    // Its encoder starts.
    void encoding(int index, double at);
    // How much of the file its encoder has done, 0 to 1.
    void setFraction(int index, double fraction, double at);
    // The file's encode is complete.
    void encoded(int index, double at);
    // The file goes no further (it failed, was removed or stopped): nothing of it is left to
    // do, and nothing of it counts as encoded.
    void dropped(int index);

    // The share of the batch done, 0 to 1.
    double fraction() const;
    // Seconds until the batch is done; none until a file is encoded or a quarter of the
    // batch is done, and the encoders have made enough headway to tell.
    std::optional<double> secondsLeft(double now) const;

private:
    enum class State { Waiting, Working, Encoded, Dropped };
    struct File {
        double length = 0; // 0 while not known
        double fraction = 0;
        State state = State::Waiting;
        std::optional<double> startedAt;
        std::optional<double> encodingAt;
        double lastAt = 0; // when the fraction was last told
    };
    // Seconds per file and per second of video.
    struct Costs {
        double perFile = 0;
        double perSecond = 0;
    };
    // `mean`: the length that stands for a file of unknown length.
    std::optional<Costs> costsOfFilesDone(double mean) const;
    std::optional<Costs> costsSoFar(double mean) const;
    double meanLength() const;
    static double weightOf(const File& file, double mean);
    bool valid(int index) const { return index >= 0 && index < m_files.size(); }
    // Not yet done with: waiting, or at work.
    static bool isOpen(State state) { return state == State::Waiting || state == State::Working; }
    bool open(int index) const { return valid(index) && isOpen(m_files[index].state); }

    QList<File> m_files;
    int m_jobs = 1;
};

} // namespace orvelle
