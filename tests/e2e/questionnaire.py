"""The test window as a user meets it: where its controls lie on the screen, what each question
shows, and the moves that answer it. Texts are read through the accessibility bus, colours from
screenshots; every wait is a bounded poll.
"""

from dataclasses import dataclass

import program_window as pw
from accessibility import CHECKED, Reader
from xsession import SETTLE, JourneyFailure, Rect

# Controls of the stored layout, by name: the answer face, the question text, the question
# number, the score line, the gauge and the options.
FACE = "SpeedButton2"
MEMO1 = "Memo1"
MEMO2 = "Memo2"
MEMO3 = "Memo3"
GAUGE = "Gauge1"
OPTIONS = [f"rb{number}" for number in range(1, 6)]

CLOSING_MESSAGE = "Тест окончен! Шкала маньячества показывает на сколько процентов ты маньяк."
MAXIMUM = 110
RED = (255, 0, 0)

ANSWER_SHOWN = 10


@dataclass(frozen=True)
class Question:
    text: str
    options: int
    # The option that adds the most, and its caption as shown.
    highest: int
    highest_caption: str
    highest_points: int


QUESTIONS = [
    Question("Что тебя раздражает в этой программе ?", 5, 5, "5) Всё", 3),
    Question("А так лучше ?", 2, 1, "1) Да", 1),
    Question("У тебя было трудное детство ?", 2, 1, "1) Да", 3),
    Question("Родители часто били тебя в детстве ?", 5, 5, "5) Постоянно и чрезвычайно жестоко", 5),
    Question("Твои родители злоупотребляли спиртным ?", 5, 5, "5) Оба родителя, сильно", 5),
    Question("Твое воспитание проходило в полной семье ?", 3, 3, "3) Другое", 3),
    Question("В детстве у тебя были проблемы со сверстниками ?", 4, 4, "4) Были, постоянно", 5),
    Question("Какой у тебя рост ?", 3, 3, "3) Маленький", 2),
    Question("Ты работаешь(учишься) ?", 2, 2, "2) Нет", 2),
    Question("Ты в основном занят умственным или физическим трудом ?", 3, 3, "3) Не занят каким-либо трудом", 4),
    Question("Как ты проводишь свободное время ?", 5, 1, "1) Смотрю телевизор(сижу за компьютером/читаю газету)", 5),
    Question("У тебя много друзей ?", 5, 5, "5) Нет совсем", 2),
    Question("Большую часть времени ты проводишь:", 2, 1, "1) Один", 5),
    Question("Ты чувствуешь себя одиноким ?", 2, 1, "1) Да", 5),
    Question("Ты удовлетворен своей жизнью ?", 2, 2, "2) Нет", 5),
    Question("Ты часто чувствуешь себя оскорбленным ?", 2, 1, "1) Да", 3),
    Question("Ты часто испытываешь ненависть по отношению к кому-либо ?", 2, 1, "1) Да", 5),
    Question("Ты желаешь кому-либо смерти ?", 2, 1, "1) Да", 2),
    Question("У тебя хорошее зрение ?", 2, 2, "2) Нет", 2),
    Question("Твои родители часто старались проявлять власть по отношению к тебе ?", 2, 1, "1) Да", 4),
    Question("Тебя раздражает то, что вопросы следуют не в хронологическом порядке ?", 2, 1, "1) Да", 1),
    Question("Были ли у твоих родителей навязчивые идеи ?", 2, 1, "1) Да", 3),
    Question("Ты куришь?", 2, 1, "1) Да", 2),
    Question("Ты злоупотребляешь алкоголем ?", 2, 1, "1) Да", 5),
    Question("Ты веришь в Бога?", 3, 2, "2) Нет", 1),
    Question("Ты любишь фильмы ужасов ?", 2, 1, "1) Да", 2),
    Question("Ты часто выходишь из себя ?", 2, 1, "1) Да", 3),
    Question("Ты часто ешь мясную пищу ?", 2, 1, "1) Да", 3),
    Question("Ты умеешь справляться со своими желаниями ?", 5, 5, "5) А зачем с ними справляться? ", 6),
    Question("Ты играешь в компьютерные игры ?", 5, 1, "1) Да, постоянно", 5),
    Question("Ты любишь японские мультфильмы ?", 2, 1, "1) Да", 2),
    Question("Ты любишь своих родителей ?", 2, 2, "2) Нет", 1),
    Question("Ты любишь оружие ?", 2, 1, "1) Да", 3),
    Question("Ты любишь людей ?", 2, 2, "2) Нет", 2),
]
LAST = len(QUESTIONS)


def question_line(number):
    return f"Вопрос:{number}"


def final_score_line(score):
    return f"{score} баллов из {MAXIMUM}"


def is_red(colour):
    return colour == RED


class WindowPlaces(pw.Places):
    """Where the controls of the shown test window lie on the screen."""

    def __init__(self, session, form):
        super().__init__(session.client_geometry(form), pw.window_font_text_height(session))
        self.session = session
        self.form = form

    def option_point(self, number):
        """The option's round mark."""
        option = self.rect(OPTIONS[number - 1])
        return option.x + 7, option.y + option.height // 2

    def gauge_report(self, picture, score):
        """What is wrong with the gauge on the picture for this final score; empty when right.

        The bar covers the inner area up to the bar end; the percentage is drawn centred in
        the colour opposite to what lies beneath it.
        """
        gauge = self.rect(GAUGE)
        inner = Rect(gauge.x + 1, gauge.y + 1, gauge.width - 2, gauge.height - 2)
        problems = []
        frame = [(x, gauge.y) for x in range(gauge.x, gauge.right)] + \
                [(x, gauge.bottom - 1) for x in range(gauge.x, gauge.right)] + \
                [(gauge.x, y) for y in range(gauge.y, gauge.bottom)] + \
                [(gauge.right - 1, y) for y in range(gauge.y, gauge.bottom)]
        off_frame = sorted({picture.pixel(*p) for p in frame} - {(0, 0, 0)})
        if off_frame:
            problems.append(f"the gauge's frame {gauge} is not all black: {off_frame[:5]}")
        percent = score * 100 // MAXIMUM
        # Counted from the gauge's left edge, exclusive: 0 draws no bar, 100 fills the inner area.
        bar_end = (inner.width + 1) * percent // 100

        def base(x):
            return (0, 0, 0) if x - gauge.x < bar_end else (255, 255, 255)

        text = [(x, y) for y in range(inner.y, inner.bottom) for x in range(inner.x, inner.right)
                if picture.pixel(x, y) != base(x)]
        if not text:
            return problems + [f"no percentage on the gauge (bar end {bar_end} of {inner.width})"]
        xs, ys = [x for x, _ in text], [y for _, y in text]
        box = Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
        centre = (box.x + box.width / 2 - inner.x, box.y + box.height / 2 - inner.y)
        if abs(centre[0] - inner.width / 2) > 3 or abs(centre[1] - inner.height / 2) > 4 or box.width > 120:
            problems.append(f"with bar end {bar_end} of {inner.width}, the pixels off the bar's colours form "
                            f"{box} (inner area {inner}), not a centred percentage")
        inverse = [p for p in text if all(abs(c - (255 - b)) <= 16 for c, b in zip(picture.pixel(*p), base(p[0])))]
        if not inverse:
            problems.append("no pixel of the percentage is drawn in the inverse of what lies beneath it")
        grey = [picture.pixel(*p) for p in text if max(picture.pixel(*p)) - min(picture.pixel(*p)) > 8]
        if grey:
            problems.append(f"coloured pixels in the gauge's inner area: {grey[:5]}")
        return problems


class TestWindow(WindowPlaces):
    """The shown test window of the program in an AccessibleSession, its texts read as a
    screen reader reads them."""

    def __init__(self, session, form):
        super().__init__(session, form)
        window = Reader(session).window(pw.TITLE)
        children = [(c, c.role()) for c in window.children()]
        memos = [c for c, role in children if role == "text"]
        self.options = [c for c, role in children if role == "radio button"]
        if len(memos) != 3 or len(self.options) != 5:
            raise JourneyFailure(f"the window shows {len(memos)} text boxes and {len(self.options)} options "
                                 f"to assistive technology, 3 and 5 expected: {[role for _, role in children]}")
        self.memo1, self.memo2, self.memo3 = memos
        seen = self.memo1.extents()
        expected = self.rect(MEMO1)
        if tuple(seen) != (expected.x, expected.y, expected.width, expected.height):
            raise JourneyFailure(f"the first text box lies at {seen}, the question text's place is {expected}")

    # --- what is on screen ----------------------------------------------------------

    def shown_options(self):
        """The captions of the options on screen, in order."""
        return [option.name() for option in self.options if option.showing()]

    def checked_options(self):
        return [n for n, option in enumerate(self.options, 1) if CHECKED in option.states()]

    def wait_question_line(self, number, timeout=ANSWER_SHOWN):
        return self.session.poll(self.memo2.text, lambda text: text == question_line(number), timeout,
                                 f'the question-number line "{question_line(number)}"')

    def check_question(self, expect, number):
        """What question `number` shows: its text, its number and how many options."""
        question = QUESTIONS[number - 1]
        self.wait_question_line(number)
        expect.equal(f"question {number}: the question text", self.memo1.text(), question.text)
        shown = self.shown_options()
        expect.equal(f"question {number}: the number of options shown", len(shown), question.options)
        return shown

    def wait_final_screen(self, timeout=ANSWER_SHOWN):
        """The score line, once the final screen shows it."""
        def probe():
            return self.memo3.showing(), self.memo3.text()
        return self.session.poll(probe, lambda seen: seen[0] and seen[1].endswith(f" баллов из {MAXIMUM}"), timeout,
                                 "the final score line shown below the gauge")[1]

    def check_final_screen(self, expect, score):
        expect.equal("the final score line", self.wait_final_screen(), final_score_line(score))
        expect.equal("the text above the gauge", self.memo1.text(), CLOSING_MESSAGE)
        expect.equal("options shown on the final screen", self.shown_options(), [])
        expect.true("the question-number line is hidden on the final screen", not self.memo2.showing(), "shown")

    # --- moves ----------------------------------------------------------------------

    def choose(self, number):
        """Clicks an option and waits until it is the one selected."""
        self.session.mouse_move(*self.option_point(number))
        self.session.click(1)
        self.session.poll(self.checked_options, lambda checked: checked == [number], SETTLE,
                          f"option {number} alone selected after a click on it")

    def answer(self):
        """A left click on the answer face."""
        self.session.mouse_move(*self.face_point())
        self.session.click(1)

    def answer_and_wait(self, next_number):
        self.answer()
        if next_number <= LAST:
            self.wait_question_line(next_number)
        else:
            self.wait_final_screen()

    # --- pixels ---------------------------------------------------------------------
