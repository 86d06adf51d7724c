/*
 * Runs a skin's search page: typed text becomes a query, its answer becomes one row of posters,
 * and remote keys move a cursor over both. Keys come in through the event filter on the field or
 * through keyPressEvent, and handleKey ends a handled key in redraw, which hands the cursor and
 * the display flags to the child widgets. Each query takes a new generation number, so that a late
 * answer to an older one is dropped. m_rows, m_rowColumns, m_rowCounts and m_rowWidgets share one
 * row index and must be cleared and filled together.
 */
#include "skins/common/Search.h"

#include "api/apiRest.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "model/SearchAnswer.h"
#include "platform/OnScreenKeyboard.h"
#include "skins/common/DetailOpener.h"
#include "skins/common/PosterRow.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "skins/common/UpHint.h"
#include "toolkit/Clock.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::skins {

namespace {

// The page's geometry: an app bar, then a column 50 in from the sides and 40
// below the bar holding the field, a gap and the results.
constexpr int appBarHeight = 56;
constexpr int backButtonSize = 48;
constexpr int columnSide = 50;
constexpr int columnTop = 40;
constexpr int fieldHeight = 50;
constexpr int fieldTextMargin = 15;
constexpr int fieldTextPx = 16;
constexpr int fieldIconPx = 20;
constexpr int resultsGap = 80;
// With hintHeight this takes up columnTop exactly (10 + 30 = 40), so the hint ends where the
// field's highest position begins.
constexpr int hintTop = 10;
constexpr int hintHeight = 30;
constexpr int scrollMs = 500;
constexpr double cardAlignment = 0.04;

const QString resultRowTitle = QStringLiteral("Films and TV series");

QLabel *panelLabel(const QString &text, int px, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(px);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// The skin's values are kept by reference and must outlive the page. m_appBar has to be declared
// before m_back in the header, because the button takes it as its parent.
Search::Search(const SkinValues &values, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_color(color)
    , m_appBar(new QWidget(this))
    , m_back(new QPushButton(m_appBar))
    , m_hint(new UpHint(values.style.motionMs, this))
    , m_field(new QLineEdit(this))
    , m_results(new ScrollList(Qt::Vertical, this))
    , m_empty(new QWidget(this))
    , m_tryAgain(new SkinTryAgainPanel(QStringLiteral("Please check your Internet connection and try again!"),
          QStringLiteral("Try again"), this))
{
    setObjectName(QStringLiteral("skinSearch"));
    // Qt fills the page with the Window colour before paintEvent runs, which is why paintEvent
    // draws only the outline.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    const Style &style = values.style;

    m_back->setObjectName(QStringLiteral("back"));
    m_back->setFlat(true);
    m_back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), style.fieldText, 24));
    m_back->setIconSize(QSize(24, 24));
    m_back->setFixedSize(backButtonSize, backButtonSize);
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->move((appBarHeight - backButtonSize) / 2, (appBarHeight - backButtonSize) / 2);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this)) {
            if (Route *route = navigator->routeOf(this))
                navigator->removeRoute(route);
        }
    });

    m_hint->setObjectName(QStringLiteral("upHint"));
    // At -1 no card is lit, and redraw hides the hint itself, since it shows only from row 0 on.
    m_hint->onTap = [this] {
        m_posY = -1;
        redraw();
    };

    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(QStringLiteral("Search"));
    m_field->setFrame(false);
    m_field->addAction(
        IconFont::icon(QStringLiteral("search"), style.fieldIcon, fieldIconPx), QLineEdit::LeadingPosition);
    m_field->setTextMargins(fieldTextMargin, 0, fieldTextMargin, 0);
    QFont fieldFont = m_field->font();
    fieldFont.setPixelSize(fieldTextPx);
    m_field->setFont(fieldFont);
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Text, style.fieldText);
    fieldPalette.setColor(QPalette::PlaceholderText, style.fieldHint);
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    // The filter sees a key before the field does. What handleKey declines goes on to the field as
    // ordinary editing.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &Search::textChanged);

    // The results never take the focus: keys stay with the field.
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->hide();

    m_empty->setObjectName(QStringLiteral("emptyPanel"));
    auto *empty = new QVBoxLayout(m_empty);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(IconFont::pixmap(QStringLiteral("category"), 150, style.panelText));
    icon->setAlignment(Qt::AlignCenter);
    // The equal stretches above and below keep the icon and the two texts in the middle of the
    // panel's height.
    empty->addStretch(1);
    empty->addWidget(icon);
    empty->addSpacing(5);
    empty->addWidget(panelLabel(QStringLiteral("Empty list, nothing here!"), 25, style.panelText, m_empty));
    empty->addSpacing(10);
    empty->addWidget(panelLabel(QStringLiteral("Please add some content to your list and then come back!"),
        15, style.panelText, m_empty));
    empty->addStretch(1);
    m_empty->hide();
    m_tryAgain->hide();
    // A tap takes the delayed way through tapTryAgain, while Enter on the button calls tryAgain at
    // once.
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, &Search::tapTryAgain);

    // After the first frame the field takes the focus; its first focus asks for the keyboard.
    Clock::singleShot(0, this, [this] { m_field->setFocus(Qt::OtherFocusReason); });
    redraw();
}

// An empty poster list alone is not enough: before the first query m_posters is empty too, and the
// panel must stay hidden.
bool Search::isEmptyPanelShown() const
{
    return m_resultsShown && m_posters.isEmpty();
}

// An index outside the rows gives nullptr.
PosterRow *Search::row(int index) const
{
    return m_rowWidgets.value(index);
}

// Returning true keeps a handled key from the field. Focus changes are only watched and still
// reach it.
bool Search::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            handleFocusChange();
            break;
        case QEvent::KeyPress:
            if (handleKey(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Search::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

// m_keyboardRequested is never reset, so only the first focus asks from here. Later requests come
// from Enter on the field or from Up out of row 0.
void Search::handleFocusChange()
{
    update(); // the outline follows the focus
    if (m_field->hasFocus() && !m_keyboardRequested) {
        m_keyboardRequested = true;
        showKeyboardWithRetry();
    }
}

void Search::edge()
{
    qInfo().noquote() << QStringLiteral("playing sound ");
}

// Returns whether the key was used. False leaves it to the field or the parent widget: for events
// that are no key press, for unknown keys and for side arrows that belong to the text cursor.
bool Search::handleKey(QKeyEvent *event)
{
    if (!RemoteKeys::isKeyDown(event))
        return false;
    bool handled = true;
    switch (RemoteKeys::logicalKey(event)) {
    case RemoteKeys::Enter:
        if (m_posY == -2) {
            m_field->setFocus(Qt::OtherFocusReason);
            showKeyboardWithRetry();
        } else if (m_errorShown && m_posY == 0) {
            tryAgain();
        } else {
            // Also reached at -1, where goToMovieDetail finds no row and returns.
            goToMovieDetail();
        }
        break;
    case RemoteKeys::ArrowUp:
        handled = arrowUp();
        break;
    case RemoteKeys::ArrowDown:
        handled = arrowDown();
        break;
    case RemoteKeys::ArrowLeft:
        handled = arrowSideways(true);
        break;
    case RemoteKeys::ArrowRight:
        handled = arrowSideways(false);
        break;
    default:
        return false;
    }
    if (handled)
        redraw();
    return handled;
}

bool Search::arrowUp()
{
    if (m_posY == -2) {
        edge();
    } else if (m_posY == -1 && m_errorShown) {
        // Nothing while the failed-load panel shows.
    } else if (m_posY == -1) {
        m_posY = -2;
    } else if (m_errorShown && m_posY == 0) {
        m_posY = -1;
        m_posX = 0;
    } else if (m_posY == 0) {
        // Up from the first row skips -1. The column is still remembered in m_rowColumns: leaving
        // row 0 at column 3 sets m_posX to 0, and the next Down brings back 3.
        m_posY = -2;
        m_posX = 0;
        m_field->setFocus(Qt::OtherFocusReason);
        // Once, after the next frame; no retry.
        Clock::singleShot(0, this, [this] { requestKeyboard(); });
    } else {
        moveToRow(m_posY - 1);
    }
    return true;
}

// Down from -2 or -1 lands on row 0. With a single row the last index is 0, so another Down there
// is an edge.
bool Search::arrowDown()
{
    // Nothing to go down to until an answer brought posters.
    if (m_posters.isEmpty() || m_rows.isEmpty() || (m_posY >= 0 && m_posY >= m_rows.size() - 1))
        edge();
    else
        moveToRow(m_posY < 0 ? 0 : m_posY + 1);
    return true;
}

bool Search::arrowSideways(bool left)
{
    // While the failed-load panel shows, Left leaves the field for the place below it.
    if (left && m_errorShown && m_posY == -2) {
        m_posY = -1;
        return true;
    }
    // Otherwise above the results the side arrows are the field's: they move
    // its text cursor.
    if (m_posY == -2 || (m_posY == -1 && !m_errorShown))
        return false;
    if (m_errorShown || m_posY < 0 || m_posY >= m_rows.size()) {
        edge();
        return true;
    }
    // A row of 7 posters has last = 6: Right at column 6 is an edge, and so is Left at column 0.
    const int last = m_rowCounts.value(m_posY) - 1;
    if (left ? m_posX <= 0 : m_posX >= last) {
        edge();
        return true;
    }
    m_posX = qBound(0, m_posX + (left ? -1 : 1), last);
    // moveToRow reads this column back when the cursor returns to the row.
    m_rowColumns[m_posY] = m_posX;
    scrollToIndexXY(m_posX, m_posY);
    return true;
}

// Takes up the row at the column it was left at and scrolls there. Lighting the card is left to
// the redraw at the end of handleKey.
void Search::moveToRow(int row)
{
    m_posY = row;
    m_posX = m_rowColumns.value(row);
    scrollToIndexXY(m_posX, m_posY);
}

// From three code units on, each change sends its own query at once: going from "abc" to "abcd"
// sends two.
void Search::textChanged(const QString &text)
{
    redraw();
    if (text.size() >= minimumQueryLength) {
        getList();
        return;
    }
    // The last results stay in memory; only their showing ends.
    m_resultsShown = false;
    redraw();
}

void Search::getList()
{
    // The callback holds its own copy of the number. If queries 1 and 2 are both out, answer 1
    // finds m_generation at 2 and is ignored, whichever arrives first.
    const quint64 generation = ++m_generation;
    m_posters.clear();
    m_rows.clear();
    m_rowColumns.clear();
    m_rowCounts.clear();
    // With m_rows just emptied, this removes the old row widgets, so none outlives the data it was
    // made from.
    rebuildRows();
    m_awaiting = true;
    apiRest::searchByQuery(m_field->text(), this, [this, generation](apiRest::Response response) {
        // Overlapping queries answer in any order: only the newest one counts.
        if (generation != m_generation)
            return;
        m_awaiting = false;
        if (!response || response->statusCode != 200) {
            showTryAgain();
            return;
        }
        // An answer that is no object, or a title in it that does not decode,
        // is a failed load: the panel offers another try.
        Decoded<SearchAnswer> answer = SearchAnswer::decode(response->bytes);
        if (!answer || !answer->posters.complete()) {
            // Logs the title's problem if the answer itself decoded, otherwise the decoding error.
            qInfo().noquote() << "Search answer could not be read:"
                              << (answer ? answer->posters.problem : answer.error());
            showTryAgain();
            return;
        }
        showData(std::move(answer).value().posters.records);
    });
    redraw();
}

// An empty list is a successful answer too: no row is made, and setting m_resultsShown brings up
// the empty panel.
void Search::showData(QList<Poster> posters)
{
    m_posters = std::move(posters);
    if (!m_posters.isEmpty()) {
        m_rows.append(Genre { 0, resultRowTitle, m_posters });
        m_rowColumns.append(0);
        m_rowCounts.append(int(m_posters.size()));
    }
    // Must follow the append above, because the widgets are built from m_rows.
    rebuildRows();
    m_resultsShown = true;
    m_errorShown = false;
    redraw();
}

void Search::showTryAgain()
{
    m_errorShown = true;
    m_resultsShown = false;
    redraw();
}

// Works only with the cursor on the button, at row 0. m_errorShown stays set until showData clears
// it, so the panel remains while the new query runs.
void Search::tryAgain()
{
    if (!m_errorShown || m_posY != 0)
        return;
    // Pictures that failed before are asked for again too.
    ImageLoader::askAgain(this);
    getList();
}

// The loop index becomes the row's own index, which PosterRow compares with the cursor's row to
// decide whether it is lit.
void Search::rebuildRows()
{
    m_results->clear();
    m_rowWidgets.clear();
    for (int r = 0; r < m_rows.size(); ++r) {
        auto *row = new PosterRow(
            m_values, m_rows.at(r).title.value_or(QString()), m_rows.at(r).posters, r, m_color);
        row->setFocusPolicy(Qt::NoFocus);
        m_results->addItem(row);
        m_rowWidgets.append(row);
    }
}

// Brings the child widgets in line with the cursor and the flags, so it must be called after
// either changes. Every row gets the cursor, so that the row just left goes dark.
void Search::redraw()
{
    m_hint->setShown(m_posY >= 0);
    m_results->setVisible(m_resultsShown);
    m_empty->setVisible(isEmptyPanelShown());
    m_tryAgain->setVisible(m_errorShown);
    m_tryAgain->setButtonFocused(m_errorShown && m_posY == 0);
    for (PosterRow *row : std::as_const(m_rowWidgets))
        row->setCursor(m_posY, m_posX);
    update();
}

void Search::paintEvent(QPaintEvent *)
{
    // The field's rounded outline, bright while it has the focus.
    const Style &style = m_values.style;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_field->hasFocus() ? style.fieldOutlineFocused : style.fieldOutline, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel outwards puts the 1 px line just outside the field, where the field does not
    // cover it. The 50 high field gives a 51 high outline with a radius of 25.5, hence fully round
    // ends.
    const QRectF outline = QRectF(m_field->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5);
    painter.drawRoundedRect(outline, outline.height() / 2, outline.height() / 2);
}

// The bounds checks turn away the places above the results (-2 and -1) and the button of the
// failed-load panel, which has no row behind it.
void Search::goToMovieDetail()
{
    if (m_posY < 0 || m_posY >= m_rows.size())
        return;
    const QList<Poster> &posters = m_rows.at(m_posY).posters;
    if (m_posX < 0 || m_posX >= posters.size())
        return;
    DetailOpener::openPoster(this, m_values, m_color, posters.at(m_posX));
}

void Search::scrollToIndexXY(int column, int row)
{
    if (m_rowWidgets.isEmpty())
        return;
    if (PosterRow *rowWidget = m_rowWidgets.value(row))
        rowWidget->scrollToCard(column, scrollMs, Curves::fastOutSlowIn());
    m_results->scrollToIndex(row, scrollMs, Curves::easeInOutQuart(), 0.0);
}

void Search::requestKeyboard()
{
    emit keyboardRequested();
    if (!OnScreenKeyboard::show())
        qInfo().noquote() << "Keyboard show error: no text field has the focus";
}

// The first request goes out 500 ms after the call, and the conditional second one 1000 ms later,
// at 1500 ms.
void Search::showKeyboardWithRetry()
{
    Clock::singleShot(keyboardDelayMs, this, [this] {
        requestKeyboard();
        Clock::singleShot(keyboardRetryMs, this, [this] {
            if (!m_field->hasFocus())
                requestKeyboard();
        });
    });
}

void Search::tapTryAgain()
{
    // Lights the button during the delay and meets tryAgain's condition. The cursor may go to -2
    // only after tryAgain has run, or that would return without a query.
    m_posY = 0;
    redraw();
    m_values.delay(this, SkinTryAgainPanel::tapDelayMs, [this] {
        tryAgain();
        m_posY = -2;
        redraw();
    });
}

void Search::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    m_appBar->setGeometry(0, 0, w, appBarHeight);
    m_hint->setGeometry(columnSide, appBarHeight + hintTop, qMax(0, w - 2 * columnSide), hintHeight);
    const int resultsHeight = h / 2 + 20;
    const int top = appBarHeight + columnTop;
    int fieldTop = top;
    int resultsTop = fieldTop + fieldHeight + resultsGap;
    // In a window 1080 high the results are 560 high. They start at 226 by default, with the field
    // at 96; here they start at 480 (1080 - 40 - 560) and the field at 350. The qMax keeps the
    // field from sliding under the app bar in a low window.
    if (m_values.search.fieldAboveResults) {
        resultsTop = h - columnTop - resultsHeight;
        fieldTop = qMax(top, resultsTop - resultsGap - fieldHeight);
    }
    m_field->setGeometry(columnSide, fieldTop, qMax(0, w - 2 * columnSide), fieldHeight);
    m_results->setGeometry(columnSide, resultsTop, qMax(0, w - 2 * columnSide), resultsHeight);
    const QRect panel = SkinTryAgainPanel::placement(size());
    m_empty->setGeometry(panel);
    m_tryAgain->setGeometry(panel);
    // The field and the results lie over the panels.
    m_field->raise();
    // Each raise puts its widget above those before, so the app bar ends up on top.
    m_results->raise();
    m_hint->raise();
    m_appBar->raise();
}

} // namespace corvane::skins
