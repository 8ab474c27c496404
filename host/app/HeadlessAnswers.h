#pragma once
// Answers for message boxes in headless runs: a script's `answer N` queues the button the next
// message box answers with; the desktop device side takes them in order.

#include <deque>
#include <optional>

namespace host {

class HeadlessAnswers {
public:
    static HeadlessAnswers& getInstance();

    void push(int button) { _answers.push_back(button); }
    // The oldest queued answer; none when the script gave no more (the box takes its default).
    std::optional<int> take();
    bool isEmpty() const { return _answers.empty(); }
    void clear() { _answers.clear(); }

private:
    std::deque<int> _answers;
};

} // namespace host
