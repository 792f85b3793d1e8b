#include "QuestionScript.h"

namespace {

using enum ControlId;
using enum ScriptAction;

const std::array<Question, QuestionScript::QuestionCount> &questions()
{
    static const std::array<Question, QuestionScript::QuestionCount> table = {{
        {"Что тебя раздражает в этой программе ?",
         {"1) Цвет", "2) Прозрачность", "3) Морда, на которую нужно нажимать", "4) Шрифт",
          "5) Всё"},
         {1, 1, 2, 2, 3}},
        {"А так лучше ?", {"1) Да", "2) Нет"}, {1, 0}},
        {"У тебя было трудное детство ?", {"1) Да", "2) Нет"}, {3, 0}},
        {"Родители часто били тебя в детстве ?",
         {"1) Никогда не били", "2) Редко", "3) Часто", "4) Постоянно",
          "5) Постоянно и чрезвычайно жестоко"},
         {0, 2, 3, 4, 5}},
        {"Твои родители злоупотребляли спиртным ?",
         {"1) Нет", "2) Один из родителей, но не очень сильно",
          "3) Оба родителя, но не очень сильно", "4) Один из родителей, сильно",
          "5) Оба родителя, сильно"},
         {0, 1, 3, 4, 5}},
        {"Твое воспитание проходило в полной семье ?", {"1) Да", "2) Нет", "3) Другое"},
         {0, 2, 3}},
        {"В детстве у тебя были проблемы со сверстниками ?",
         {"1) Нет", "2) Были, но редко", "3) Были, достаточно часто ", "4) Были, постоянно"},
         {0, 1, 3, 5}},
        {"Какой у тебя рост ?", {"1) Большой", "2) Нормальный", "3) Маленький"}, {0, 0, 2}},
        {"Ты работаешь(учишься) ?", {"1) Да ", "2) Нет"}, {0, 2}},
        {"Ты в основном занят умственным или физическим трудом ?",
         {"1) Умственным", "2) Физическим", "3) Не занят каким-либо трудом"},
         {3, 0, 4}},
        {"Как ты проводишь свободное время ?",
         {"1) Смотрю телевизор(сижу за компьютером/читаю газету)", "2) С друзьями",
          "3) Гуляю один где-нибудь", "4) Другое", "5) У меня нет свободного времени"},
         {5, 0, 3, 0, 2}},
        {"У тебя много друзей ?",
         {"1) Много", "2) Много, но настоящих мало", "3) Немного", "4) Мало", "5) Нет совсем"},
         {0, 0, 0, 1, 2}},
        {"Большую часть времени ты проводишь:",
         {"1) Один", "2) Не один (с друзьями, коллегами и т.д.)"},
         {5, 0}},
        {"Ты чувствуешь себя одиноким ?", {"1) Да", "2) Нет"}, {5, 0}},
        {"Ты удовлетворен своей жизнью ?", {"1) Да", "2) Нет"}, {0, 5}},
        {"Ты часто чувствуешь себя оскорбленным ?", {"1) Да", "2) Нет"}, {3, 0}},
        {"Ты часто испытываешь ненависть по отношению к кому-либо ?", {"1) Да", "2) Нет"},
         {5, 0}},
        {"Ты желаешь кому-либо смерти ?", {"1) Да", "2) Нет"}, {2, 0}},
        {"У тебя хорошее зрение ?", {"1) Да", "2) Нет"}, {0, 2}},
        {"Твои родители часто старались проявлять власть по отношению к тебе ?",
         {"1) Да", "2) Нет"},
         {4, 0}},
        {"Тебя раздражает то, что вопросы следуют не в хронологическом порядке ?",
         {"1) Да", "2) Нет"},
         {1, 0}},
        {"Были ли у твоих родителей навязчивые идеи ?", {"1) Да", "2) Нет"}, {3, 0}},
        {"Ты куришь?", {"1) Да", "2) Нет"}, {2, 0}},
        {"Ты злоупотребляешь алкоголем ?", {"1) Да", "2) Нет"}, {5, 0}},
        {"Ты веришь в Бога?", {"1) Да", "2) Нет", "3) Не знаю"}, {0, 1, 0}},
        {"Ты любишь фильмы ужасов ?", {"1) Да", "2) Нет"}, {2, 0}},
        {"Ты часто выходишь из себя ?", {"1) Да", "2) Нет"}, {3, 0}},
        {"Ты часто ешь мясную пищу ?", {"1) Да", "2) Нет"}, {3, 0}},
        {"Ты умеешь справляться со своими желаниями ?",
         {"1) Да", "2) Да, но не всегда получается", "3) Пытаюсь, но почти не получается ",
          "4) Нет ", "5) А зачем с ними справляться? "},
         {0, 2, 3, 5, 6}},
        {"Ты играешь в компьютерные игры ?",
         {"1) Да, постоянно", "2) Да, часто", "3) Да, не очень часто ", "4) Редко ",
          "5) Не играю "},
         {5, 4, 0, 1, 0}},
        {"Ты любишь японские мультфильмы ?", {"1) Да", "2) Нет"}, {2, 0}},
        {"Ты любишь своих родителей ?", {"1) Да", "2) Нет"}, {0, 1}},
        {"Ты любишь оружие ?", {"1) Да", "2) Нет"}, {3, 0}},
        {"Ты любишь людей ?", {"1) Да", "2) Нет"}, {0, 2}},
    }};
    return table;
}

// Steps 2 to 35. The orders are irregular on purpose: each step keeps the order in which
// the window has always been changed, scoring included.
const std::array<ScriptStep, QuestionScript::EndStep - 1> &steps()
{
    static const ScriptStep scoreThenYesNo = {{Score}, {PutText}, {PutCaptions, {rb1, rb2}}};
    static const std::array<ScriptStep, QuestionScript::EndStep - 1> table = {{
        /* 2 */ {{ScoreQuestion1}, {StartFlicker}, {PutText}, {PutCaptions, {rb1, rb2}},
                 {Hide, {rb3, rb4, rb5}}},
        /* 3 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb3, rb4, rb5}}, {ScoreQuestion2}},
        /* 4 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3, rb4, rb5}},
                 {PutCaptions, {rb3, rb5, rb4}}, {Score}},
        /* 5 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3, rb4, rb5}},
                 {PutCaptions, {rb3, rb4, rb5}}, {Score}},
        /* 6 */ {{PutText}, {PutCaptions, {rb1, rb2, rb3}}, {Hide, {rb4, rb5}}, {Score}},
        /* 7 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3, rb4}}, {Hide, {rb5}},
                 {PutCaptions, {rb3, rb4}}, {Score}},
        /* 8 */ {{PutText}, {PutCaptions, {rb1, rb2, rb3}}, {Hide, {rb4}}, {Score}},
        /* 9 */ {{Score}, {PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb4, rb5, rb3}}},
        /* 10 */ {{PutText}, {Show, {rb3}}, {PutCaptions, {rb1, rb2, rb3}}, {Score}},
        /* 11 */ {{PutText}, {Show, {rb4, rb5, rb3}}, {PutCaptions, {rb1, rb2, rb3, rb4, rb5}},
                  {Score}},
        /* 12 */ {{PutText}, {PutCaptions, {rb1, rb2, rb3, rb4, rb5}}, {Score}},
        /* 13 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb4, rb5, rb3}}, {Score}},
        /* 14 */ scoreThenYesNo,
        /* 15 */ scoreThenYesNo,
        /* 16 */ scoreThenYesNo,
        /* 17 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Score}},
        /* 18 */ scoreThenYesNo,
        /* 19 */ scoreThenYesNo,
        /* 20 */ scoreThenYesNo,
        /* 21 */ scoreThenYesNo,
        /* 22 */ scoreThenYesNo,
        /* 23 */ scoreThenYesNo,
        /* 24 */ scoreThenYesNo,
        /* 25 */ {{Score}, {PutText}, {PutCaptions, {rb1, rb2}}, {Show, {rb3}},
                  {PutCaptions, {rb3}}},
        /* 26 */ {{Score}, {PutText}, {Hide, {rb3}}, {PutCaptions, {rb1, rb2}}},
        /* 27 */ scoreThenYesNo,
        /* 28 */ scoreThenYesNo,
        /* 29 */ {{Score}, {PutText}, {Show, {rb4, rb5, rb3}},
                  {PutCaptions, {rb1, rb2, rb3, rb4, rb5}}},
        /* 30 */ {{PutText}, {PutCaptions, {rb1, rb2, rb3, rb4, rb5}}, {Score}},
        /* 31 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb3, rb4, rb5}},
                  {Score, {rb4, rb2, rb1}}},
        /* 32 */ {{PutText}, {PutCaptions, {rb1, rb2}}, {Score}},
        /* 33 */ scoreThenYesNo,
        /* 34 */ scoreThenYesNo,
        /* 35 */ {{Score}, {EndTest}},
    }};
    return table;
}

} // namespace

namespace QuestionScript {

const Question &question(std::int32_t no)
{
    return questions().at(static_cast<std::size_t>(no - 1));
}

const ScriptStep &firstQuestion()
{
    static const ScriptStep putUp = {{PutText}, {PutCaptions, {rb1, rb2, rb3, rb5, rb4}}};
    return putUp;
}

const ScriptStep *step(std::int32_t no)
{
    if (no < 2 || no > EndStep)
        return nullptr;
    return &steps()[static_cast<std::size_t>(no - 2)];
}

} // namespace QuestionScript
