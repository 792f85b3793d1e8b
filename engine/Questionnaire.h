#pragma once

#include "Question.h"

#include <cstdint>
#include <string>
#include <vector>

// The texts of the program that belong to no question.
struct WindowTexts
{
    // The application's, which the task bar shows.
    std::string title;
    // Followed at once by QuestionNo.
    std::string questionNoPrefix;
    // Between the final score and the maximum.
    std::string scoreOutOf;
    std::string closingMessage;
    // What assistive technology calls the two faces and the gauge.
    std::string exitFaceName;
    std::string answerFaceName;
    std::string gaugeName;
};

// A whole questionnaire in one language: its questions in order, each with the step that
// puts it up and the way it is scored, and the window's own texts.
struct Questionnaire
{
    std::vector<Question> questions;
    WindowTexts texts;

    std::int32_t questionCount() const;
    // The step after the last question: it scores that one and ends the test.
    std::int32_t endStep() const;
    // no from 1 to questionCount().
    const Question &question(std::int32_t no) const;
    // What the highest option of every question adds up to.
    std::int32_t maximumScore() const;
};
