#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gt::sim {

// A program downloaded into the controller and the threads that run it. "DL" starts a
// download; every line after it is program text until a line holding only "\"; "XQ #LABEL,n"
// runs it from a label in thread n, "HX n" halts a thread. Statements are split at ";" when
// they are downloaded; a line "#NAME" is a label and names the statement after it.
class ControllerProgram {
public:
    static constexpr int threadCount = 4;
    // The automatic label that a lost link starts, in the last thread.
    static constexpr std::string_view linkLostLabel = "#LINKLOST";
    static constexpr int linkLostThread = threadCount - 1;

    struct Thread {
        bool running = false;
        std::size_t next = 0;  // the statement it runs next
        double wakeAt = 0;     // rig time in s at which it goes on
    };

    bool downloading() const { return downloading_; }
    // Clears the program and halts every thread; the variables stay.
    void beginDownload();
    // One line of program text while downloading; false for the terminator, which ends it.
    bool takeLine(std::string_view line);

    bool hasLabel(std::string_view label) const { return labels_.count(std::string(label)) > 0; }
    // Where a label points; the caller has checked hasLabel.
    std::size_t labelAt(std::string_view label) const { return labels_.at(std::string(label)); }
    const std::string& statement(std::size_t index) const { return statements_[index]; }
    std::size_t size() const { return statements_.size(); }

    // Starts a thread at a label (checked by the caller) at rig time `seconds`.
    void start(int thread, std::string_view label, double seconds);
    void halt(int thread) { threads_[static_cast<std::size_t>(thread)].running = false; }
    void haltAll();
    Thread& thread(int index) { return threads_[static_cast<std::size_t>(index)]; }
    bool anyRunning() const;
    // Program, threads and variables gone, as after a reset.
    void clear();

    std::map<std::string, double, std::less<>> variables;

private:
    bool downloading_ = false;
    std::vector<std::string> statements_;
    std::map<std::string, std::size_t, std::less<>> labels_;
    std::array<Thread, threadCount> threads_{};
};

}  // namespace gt::sim
