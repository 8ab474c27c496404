/*
 * Hands out answers first in, first out from one process-wide queue; taking from an empty queue
 * returns at once.
 */
#include "host/app/HeadlessAnswers.h"

namespace host {

HeadlessAnswers& HeadlessAnswers::getInstance()
{
    static HeadlessAnswers instance;
    return instance;
}

std::optional<int> HeadlessAnswers::take()
{
    if (_answers.empty())
        return std::nullopt;
    const int button = _answers.front();
    _answers.pop_front();
    return button;
}

} // namespace host
