#include "ui/search/Search.h"

#include "api/apiRest.h"
#include "model/SearchAnswer.h"
#include "platform/OnScreenKeyboard.h"
#include "toolkit/ClockTransition.h"
#include "toolkit/DelayedAction.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/TryAgainPanel.h"
#include "ui/search/SearchField.h"
#include "widget/Backdrop.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/MovieShortDetailWidget.h"
#include "widget/MoviesWidget.h"
#include "widget/ScrollTable.h"
#include "widget/SummaryText.h"
#include "widget/TapDelay.h"
#include "widget/UpArrow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace corvane::classic {

namespace {

constexpr int fieldRow = -2;
constexpr int gapRow = -1;

QList<GradientOverlay::Stop> blackSweep()
{
    const QColor faded(0, 0, 0, 138);
    return { { 0.0, Qt::black }, { 0.25, Qt::black }, { 0.5, faded }, { 0.75, faded }, { 1.0, faded } };
}

} // namespace

Search::Search(const QColor &accent, QWidget *parent)
    : ClassicScreen(BackKind::Close, accent, FocusCursor(fieldRow, 5), parent)
    , m_backdrop(new Backdrop(this))
    , m_sweep(new GradientOverlay(Qt::Horizontal, blackSweep(), this))
    , m_floor(new GradientOverlay(Qt::Vertical, GradientOverlay::blackFloor(), this))
    , m_empty(new QWidget(this))
    , m_tryAgain(new TryAgainPanel(QStringLiteral("Please check your Internet connection and try again!"),
          QStringLiteral("Try again"), this))
    , m_field(new SearchField(this))
{
    m_upArrow = new UpArrow(
        [this] {
            cursor().posY = gapRow;
            redraw();
        },
        this);
    // The field, the summary, the row and the up arrow move between their
    // places above the row and on it together.
    m_onRow = new ClockTransition(
        0.0, motionMs, [this](double) { layoutParts(); }, this);
    auto *empty = new QVBoxLayout(m_empty);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(IconFont::pixmap(QStringLiteral("movie"), 80, Qt::white));
    icon->setAlignment(Qt::AlignCenter);
    empty->addStretch();
    empty->addWidget(icon);
    QLabel *first = SummaryText::label(QStringLiteral("Empty list, nothing here!"), 22, 800, m_empty);
    first->setAlignment(Qt::AlignCenter);
    empty->addWidget(first);
    QLabel *second
        = SummaryText::label(QStringLiteral("Please add some content to your list and then come back!"), 13,
            500, m_empty, palette::dimText);
    second->setAlignment(Qt::AlignCenter);
    empty->addWidget(second);
    empty->addStretch();
    m_empty->hide();

    m_tryAgain->hide();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, [this] {
        if (TapDelay::isPending(this))
            return;
        cursor().posY = 0;
        redraw();
        TapDelay::schedule(this, TapDelay::tryAgain, [this](QWidget *) {
            if (m_error && posY() == 0) {
                // Pictures that failed before are asked for again too.
                ImageLoader::askAgain(this);
                search();
            }
            cursor().posY = fieldRow;
        });
    });

    connect(m_field, &QLineEdit::textChanged, this, [this] { search(); });
    redraw();
}

void Search::start()
{
    focusField();
}

void Search::focusField()
{
    // The field comes back into view with the focus, in the key's own frame.
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
    askForKeyboard();
}

void Search::askForKeyboard()
{
    // Right after the next frame, once the field holds the focus.
    DelayedAction::run(this, 0, [] { OnScreenKeyboard::show(); });
}

void Search::search()
{
    // Only the answer to the latest text may fill the row.
    const quint64 generation = ++m_generation;
    m_posters.clear();
    m_focusedIndex = -1;
    m_summaryFor.reset();
    cursor().clearRows();
    // The old row goes at once: until the answer the screen shows the mode
    // of the last search over no posters, never the old titles with it.
    dropRow();
    apiRest::searchByQuery(m_field->text(), this, [this, generation](apiRest::Response response) {
        if (generation != m_generation)
            return;
        const Decoded<SearchAnswer> answer = response && response->statusCode == 200
            ? SearchAnswer::decode(response->body.toUtf8())
            : Decoded<SearchAnswer>::failure({});
        if (answer) {
            // A title that does not decode is left out.
            m_posters = answer->posters.records;
            if (!m_posters.isEmpty()) {
                m_focusedIndex = int(m_posters.size()) - 1;
                cursor().setRows({ int(m_posters.size()) });
            }
            m_error = false;
            m_resultsShown = true;
        } else {
            m_error = true;
            m_resultsShown = false;
        }
        dropRow();
        if (!m_posters.isEmpty()) {
            m_row = new MoviesWidget(QStringLiteral("Films and TV series"), m_posters, std::nullopt, posY(),
                posX(), 0, &m_rowController, accentColor(), this);
            m_row->show();
        }
        // A shorter answer keeps the cursor inside the row.
        if (posY() >= 0 && m_posters.isEmpty())
            cursor().posY = gapRow;
        redraw();
    });
    redraw();
}

void Search::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    auto scroll = [&] {
        // One row only: the row itself is the vertical list's only item.
        ScrollTable::homeRow().scroll(m_rowController, c.posX);
    };
    if (m_error) {
        if (code == 19 && c.posY == 0)
            c.posY = gapRow;
    } else {
        switch (code) {
        case 19:
            if (c.posY == gapRow) {
                c.posY = fieldRow;
            } else if (c.posY == 0) {
                c.posY = fieldRow;
                focusField();
            } else if (c.posY > 0) {
                c.enterRow(c.posY - 1);
                scroll();
            }
            break;
        case 20:
            if (m_posters.isEmpty() || c.posY >= c.rowCount() - 1)
                break;
            c.enterRow(c.posY < 0 ? 0 : c.posY + 1);
            setFocus(Qt::OtherFocusReason);
            scroll();
            break;
        case 21:
        case 22:
            if (c.isOnRow() && c.moveInRow(code == 22 ? 1 : -1))
                scroll();
            break;
        }
    }
    if (code == 23) {
        if (c.posY == fieldRow)
            askForKeyboard();
        if (m_error && c.posY == 0) {
            ImageLoader::askAgain(this);
            search();
        } else if (c.isOnRow() && c.posX < m_posters.size())
            ClassicRoutes::openDetail(this, accentColor(), m_posters[c.posX]);
    }
    // The focused poster follows the cursor on the row.
    if (!m_posters.isEmpty() && c.posY == 0)
        m_focusedIndex = c.posX;
}

std::optional<Poster> Search::focusedPoster() const
{
    if (m_focusedIndex < 0 || m_focusedIndex >= m_posters.size())
        return std::nullopt;
    return m_posters.at(m_focusedIndex);
}

void Search::dropRow()
{
    // Deferred: a card of the row may be running its own tap.
    if (m_row) {
        m_row->hide();
        m_row->deleteLater();
        m_row = nullptr;
    }
}

bool Search::isEmptyPanelShown() const
{
    return m_resultsShown && m_posters.isEmpty();
}

void Search::redraw()
{
    const std::optional<Poster> focused = focusedPoster();
    if (focused)
        m_backdrop->showPicture(focused->cover);
    else
        m_backdrop->showNothing();
    m_empty->setVisible(isEmptyPanelShown());
    const bool summary = m_resultsShown && focused;
    if (summary && (!m_summary || m_summaryFor != m_focusedIndex)) {
        if (m_summary) {
            m_summary->hide();
            m_summary->deleteLater();
        }
        m_summary = new MovieShortDetailWidget(focused, std::nullopt, accentColor(), this);
        m_summaryFor = m_focusedIndex;
    }
    if (m_summary)
        m_summary->setVisible(summary);
    m_tryAgain->setVisible(m_error);
    m_tryAgain->setButtonFocused(m_error && posY() == 0);
    if (m_row) {
        m_row->setVisible(m_resultsShown);
        m_row->setCursor(posY(), posX());
    }
    m_onRow->setTarget(posY() >= 0 ? 1.0 : 0.0);
    layoutParts();
}

void Search::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void Search::layoutParts()
{
    const int w = width();
    const int h = height();
    // 0 above the row, 1 on it, in between while moving.
    const double t = m_onRow->value();
    m_backdrop->setGeometry(w / 4, 0, w - w / 4, h - h / 4);
    m_sweep->setGeometry(rect());
    m_floor->setGeometry(0, h / 3, w, h - h / 3);
    m_upArrow->setGeometry(w / 2 - 15, 10, 30, 30);
    m_upArrow->setOpacity(t);
    m_empty->setGeometry(0, 70, w, h - 70);
    if (m_summary)
        m_summary->setGeometry(0, int(std::lround(lerp(100, 40, t))), w, h / 2 - 60);
    m_tryAgain->setGeometry(45, 70, w - 90, h - 70);
    const int rows = h / 2 - int(std::lround(lerp(50, 0, t)));
    if (m_row)
        m_row->setGeometry(0, h - rows, w, std::min(rows, m_row->sizeHint().height()));
    // The field leaves upwards out of view while the row is focused, and
    // comes back at once with the focus when the cursor does.
    const bool fieldLeaving = m_onRow->target() >= 1.0;
    m_field->setGeometry(50, fieldLeaving ? int(std::lround(lerp(20, -64, t))) : 20, w - 100, 44);
    m_field->setVisible(t < 1.0 || m_onRow->target() < 1.0);
    m_upArrow->raise();
    if (m_summary)
        m_summary->raise();
    m_tryAgain->raise();
    if (m_row)
        m_row->raise();
    m_field->raise();
}

} // namespace corvane::classic
