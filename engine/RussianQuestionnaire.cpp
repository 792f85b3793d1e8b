#include "RussianQuestionnaire.h"

#include <utility>

namespace {

using enum ControlId;
using enum StepAction;

Questionnaire russian()
{
    // Most questions after the first few: the previous one scored, then the new one's text
    // and its two captions.
    const std::vector<StepItem> scoredThenYesNo = {{ScorePrevious}, {PutText}, {PutCaptions, {rb1, rb2}}};
    // Each question: its text, its options with their points, and the step that puts it up,
    // in the order in which that step has always changed the window; three are scored by a
    // rule or in an order of their own.
    std::vector<Question> questions = {
        // 1
        {"Что тебя раздражает в этой программе ?",
         {{"1) Цвет", 1}, {"2) Прозрачность", 1}, {"3) Морда, на которую нужно нажимать", 2},
          {"4) Шрифт", 2}, {"5) Всё", 3}},
         {{PutText}, {PutCaptions, {rb1, rb2, rb3, rb5, rb4}}},
         Scoring::FirstPointsShared},
        // 2
        {"А так лучше ?",
         {{"1) Да", 1}, {"2) Нет", 0}},
         {{ScorePrevious}, {StartFlicker}, {PutText}, {PutCaptions, {rb1, rb2}},
          {Hide, {rb3, rb4, rb5}}},
         Scoring::SecondStopsFlicker},
        // 3
        {"У тебя было трудное детство ?",
         {{"1) Да", 3}, {"2) Нет", 0}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb3, rb4, rb5}}, {ScorePrevious}}},
        // 4
        {"Родители часто били тебя в детстве ?",
         {{"1) Никогда не били", 0}, {"2) Редко", 2}, {"3) Часто", 3}, {"4) Постоянно", 4},
          {"5) Постоянно и чрезвычайно жестоко", 5}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3, rb4, rb5}},
          {PutCaptions, {rb3, rb5, rb4}}, {ScorePrevious}}},
        // 5
        {"Твои родители злоупотребляли спиртным ?",
         {{"1) Нет", 0}, {"2) Один из родителей, но не очень сильно", 1},
          {"3) Оба родителя, но не очень сильно", 3}, {"4) Один из родителей, сильно", 4},
          {"5) Оба родителя, сильно", 5}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3, rb4, rb5}},
          {PutCaptions, {rb3, rb4, rb5}}, {ScorePrevious}}},
        // 6
        {"Твое воспитание проходило в полной семье ?",
         {{"1) Да", 0}, {"2) Нет", 2}, {"3) Другое", 3}},
         {{PutText}, {PutCaptions, {rb1, rb2, rb3}}, {Hide, {rb4, rb5}}, {ScorePrevious}}},
        // 7
        {"В детстве у тебя были проблемы со сверстниками ?",
         {{"1) Нет", 0}, {"2) Были, но редко", 1}, {"3) Были, достаточно часто ", 3},
          {"4) Были, постоянно", 5}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3, rb4}}, {Hide, {rb5}},
          {PutCaptions, {rb3, rb4}}, {ScorePrevious}}},
        // 8
        {"Какой у тебя рост ?",
         {{"1) Большой", 0}, {"2) Нормальный", 0}, {"3) Маленький", 2}},
         {{PutText}, {PutCaptions, {rb1, rb2, rb3}}, {Hide, {rb4}}, {ScorePrevious}}},
        // 9
        {"Ты работаешь(учишься) ?",
         {{"1) Да ", 0}, {"2) Нет", 2}},
         {{ScorePrevious}, {PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb4, rb5, rb3}}}},
        // 10
        {"Ты в основном занят умственным или физическим трудом ?",
         {{"1) Умственным", 3}, {"2) Физическим", 0}, {"3) Не занят каким-либо трудом", 4}},
         {{PutText}, {Show, {rb3}}, {PutCaptions, {rb1, rb2, rb3}}, {ScorePrevious}}},
        // 11
        {"Как ты проводишь свободное время ?",
         {{"1) Смотрю телевизор(сижу за компьютером/читаю газету)", 5}, {"2) С друзьями", 0},
          {"3) Гуляю один где-нибудь", 3}, {"4) Другое", 0}, {"5) У меня нет свободного времени", 2}},
         {{PutText}, {Show, {rb4, rb5, rb3}}, {PutCaptions, {rb1, rb2, rb3, rb4, rb5}},
          {ScorePrevious}}},
        // 12
        {"У тебя много друзей ?",
         {{"1) Много", 0}, {"2) Много, но настоящих мало", 0}, {"3) Немного", 0}, {"4) Мало", 1},
          {"5) Нет совсем", 2}},
         {{PutText}, {PutCaptions, {rb1, rb2, rb3, rb4, rb5}}, {ScorePrevious}}},
        // 13
        {"Большую часть времени ты проводишь:",
         {{"1) Один", 5}, {"2) Не один (с друзьями, коллегами и т.д.)", 0}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb4, rb5, rb3}}, {ScorePrevious}}},
        // 14
        {"Ты чувствуешь себя одиноким ?",
         {{"1) Да", 5}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 15
        {"Ты удовлетворен своей жизнью ?",
         {{"1) Да", 0}, {"2) Нет", 5}},
         scoredThenYesNo},
        // 16
        {"Ты часто чувствуешь себя оскорбленным ?",
         {{"1) Да", 3}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 17
        {"Ты часто испытываешь ненависть по отношению к кому-либо ?",
         {{"1) Да", 5}, {"2) Нет", 0}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {ScorePrevious}}},
        // 18
        {"Ты желаешь кому-либо смерти ?",
         {{"1) Да", 2}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 19
        {"У тебя хорошее зрение ?",
         {{"1) Да", 0}, {"2) Нет", 2}},
         scoredThenYesNo},
        // 20
        {"Твои родители часто старались проявлять власть по отношению к тебе ?",
         {{"1) Да", 4}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 21
        {"Тебя раздражает то, что вопросы следуют не в хронологическом порядке ?",
         {{"1) Да", 1}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 22
        {"Были ли у твоих родителей навязчивые идеи ?",
         {{"1) Да", 3}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 23
        {"Ты куришь?",
         {{"1) Да", 2}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 24
        {"Ты злоупотребляешь алкоголем ?",
         {{"1) Да", 5}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 25
        {"Ты веришь в Бога?",
         {{"1) Да", 0}, {"2) Нет", 1}, {"3) Не знаю", 0}},
         {{ScorePrevious}, {PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3}}, {PutCaptions, {rb3}}}},
        // 26
        {"Ты любишь фильмы ужасов ?",
         {{"1) Да", 2}, {"2) Нет", 0}},
         {{ScorePrevious}, {PutText}, {Hide, {rb3}}, {PutCaptions, {rb1, rb2}}}},
        // 27
        {"Ты часто выходишь из себя ?",
         {{"1) Да", 3}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 28
        {"Ты часто ешь мясную пищу ?",
         {{"1) Да", 3}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 29
        {"Ты умеешь справляться со своими желаниями ?",
         {{"1) Да", 0}, {"2) Да, но не всегда получается", 2},
          {"3) Пытаюсь, но почти не получается ", 3}, {"4) Нет ", 5},
          {"5) А зачем с ними справляться? ", 6}},
         {{ScorePrevious}, {PutText}, {Show, {rb4, rb5, rb3}},
          {PutCaptions, {rb1, rb2, rb3, rb4, rb5}}}},
        // 30
        {"Ты играешь в компьютерные игры ?",
         {{"1) Да, постоянно", 5}, {"2) Да, часто", 4}, {"3) Да, не очень часто ", 0},
          {"4) Редко ", 1}, {"5) Не играю ", 0}},
         {{PutText}, {PutCaptions, {rb1, rb2, rb3, rb4, rb5}}, {ScorePrevious}},
         Scoring::ByPoints, {rb4, rb2, rb1}},
        // 31
        {"Ты любишь японские мультфильмы ?",
         {{"1) Да", 2}, {"2) Нет", 0}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb3, rb4, rb5}}, {ScorePrevious}}},
        // 32
        {"Ты любишь своих родителей ?",
         {{"1) Да", 0}, {"2) Нет", 1}},
         {{PutText}, {PutCaptions, {rb1, rb2}}, {ScorePrevious}}},
        // 33
        {"Ты любишь оружие ?",
         {{"1) Да", 3}, {"2) Нет", 0}},
         scoredThenYesNo},
        // 34
        {"Ты любишь людей ?",
         {{"1) Да", 0}, {"2) Нет", 2}},
         scoredThenYesNo},
    };
    WindowTexts texts{
        .title = "Жуткомер!",
        .questionNoPrefix = "Вопрос:",
        .scoreOutOf = " баллов из ",
        .closingMessage = "Тест окончен! Шкала маньячества показывает на сколько процентов ты маньяк.",
        .exitFaceName = "Выход",
        .answerFaceName = "Ответить",
        .gaugeName = "Шкала маньячества",
    };
    return {std::move(questions), std::move(texts)};
}

} // namespace

const Questionnaire &russianQuestionnaire()
{
    static const Questionnaire questionnaire = russian();
    return questionnaire;
}
