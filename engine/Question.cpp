#include "Question.h"

#include <algorithm>

const std::string &Question::caption(OptionId option) const
{
    return options.at(option.index()).caption;
}

std::int32_t Question::points(OptionId option) const
{
    return option.index() < options.size() ? options[option.index()].points : 0;
}

std::int32_t Question::mostPoints() const
{
    std::int32_t most = 0;
    for (const AnswerOption &option : options)
        most = std::max(most, option.points);
    return most;
}
