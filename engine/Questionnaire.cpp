#include "Questionnaire.h"

std::int32_t Questionnaire::questionCount() const
{
    return static_cast<std::int32_t>(questions.size());
}

std::int32_t Questionnaire::endStep() const
{
    return questionCount() + 1;
}

const Question &Questionnaire::question(std::int32_t no) const
{
    return questions.at(static_cast<std::size_t>(no - 1));
}

std::int32_t Questionnaire::maximumScore() const
{
    std::int32_t sum = 0;
    for (const Question &question : questions)
        sum += question.mostPoints();
    return sum;
}
