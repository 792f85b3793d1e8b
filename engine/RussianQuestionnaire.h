#pragma once

#include "Questionnaire.h"

// The program's own questionnaire: "Тест: маньяк ли ты?".
const Questionnaire &russianQuestionnaire();
