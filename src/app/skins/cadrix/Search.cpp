#include "Search.h"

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
#include "toolkit/ScrollList.h"
#include "toolkit/TryAgainPanel.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::cadrix {

namespace {

constexpr int topBarHeight = 56;
constexpr int contentSide = 50;
constexpr int contentTop = 40;
constexpr int resultsGap = 80;
constexpr int fieldHeight = 50;

QLabel *label(const QString &text, int size, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

Search::Search(const QColor &color, const CadrixValues &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_color(color)
    , m_topBar(new QWidget(this))
    , m_hint(new UpHint(values.style.motionMs, this))
    , m_field(new QLineEdit(this))
    , m_results(new ScrollList(Qt::Vertical, this))
    , m_empty(new QWidget(this))
    , m_tryAgain(new TryAgainPanel(QStringLiteral("Please check your Internet connection and try again!"),
          QStringLiteral("Try again"), this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);

    auto *back = new QPushButton(m_topBar);
    back->setObjectName(QStringLiteral("back"));
    back->setFlat(true);
    back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), Qt::white, 24));
    back->setIconSize(QSize(24, 24));
    back->setFixedSize(48, 48);
    back->setFocusPolicy(Qt::NoFocus);
    back->move(4, 4);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this)) {
            if (Route *route = navigator->routeOf(this))
                navigator->removeRoute(route);
        }
    });

    m_hint->onTap = [this] {
        m_posY = -1;
        redraw();
    };

    m_field->setPlaceholderText(QStringLiteral("Search"));
    m_field->setFrame(false);
    m_field->addAction(
        IconFont::icon(QStringLiteral("search"), QColor(255, 255, 255, 179), 20), QLineEdit::LeadingPosition);
    m_field->setTextMargins(15, 0, 15, 0);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont fieldFont = m_field->font();
    fieldFont.setPixelSize(16);
    m_field->setFont(fieldFont);
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Text, Qt::white);
    fieldPalette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 128));
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &Search::textChanged);

    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->hide();

    auto *empty = new QVBoxLayout(m_empty);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(IconFont::pixmap(QStringLiteral("category"), 150, Qt::white));
    icon->setAlignment(Qt::AlignCenter);
    empty->addStretch(1);
    empty->addWidget(icon);
    empty->addSpacing(5);
    empty->addWidget(label(QStringLiteral("Empty list, nothing here!"), 25, m_empty));
    empty->addSpacing(10);
    empty->addWidget(
        label(QStringLiteral("Please add some content to your list and then come back!"), 15, m_empty));
    empty->addStretch(1);
    m_empty->hide();
    m_tryAgain->hide();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, &Search::tapTryAgain);

    // After the first frame the field takes the focus, which asks for the keyboard once.
    Clock::singleShot(0, this, [this] { m_field->setFocus(); });
    redraw();
}

bool Search::isEmptyPanelVisible() const
{
    return m_dataVisible && m_posters.isEmpty();
}

skins::PosterRow *Search::row(int index) const
{
    return m_rowWidgets.value(index);
}

void Search::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_field->hasFocus())
        m_field->setFocus();
}

bool Search::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
        if (event->type() == QEvent::FocusIn && !m_keyboardRequested) {
            m_keyboardRequested = true;
            showKeyboardWithRetry();
        }
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Search::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

void Search::edge()
{
    qInfo().noquote() << QStringLiteral("playing sound ");
}

bool Search::handleKey(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    switch (key) {
    case RemoteKeys::Enter: {
        if (m_posY == -2) {
            m_field->setFocus();
            showKeyboardWithRetry();
        }
        if (m_tryAgainVisible && m_posY == 0) {
            // Enter on "Try again" only reloads: the new search has no poster yet.
            getList();
        } else {
            goToMovieDetail();
        }
        break;
    }
    case RemoteKeys::ArrowUp:
        if (m_tryAgainVisible) {
            if (m_posY == 0) {
                m_posY = -1;
                m_posX = 0;
            } else if (m_posY == -2) {
                edge();
            }
        } else if (m_posY == -2) {
            edge();
        } else if (m_posY == -1) {
            m_posY = -2;
        } else if (m_posY == 0) {
            m_posY = -2;
            m_field->setFocus();
            Clock::singleShot(0, this, [this] { requestKeyboard(); });
        } else if (m_posY > 0) {
            --m_posY;
            m_posX = m_rowColumns.value(m_posY);
            scrollTo(m_posX, m_posY);
        }
        break;
    case RemoteKeys::ArrowDown:
        if (m_posters.isEmpty()) {
            edge();
        } else if (m_tryAgainVisible) {
            if (m_posY == -2)
                m_posY = -1;
            else
                edge();
        } else if (m_posY == -2) {
            m_posY = 0;
            m_posX = m_rowColumns.value(0);
            scrollTo(m_posX, 0);
        } else if (m_posY == m_rows.size() - 1) {
            edge();
        } else {
            ++m_posY;
            m_posX = m_rowColumns.value(m_posY);
            scrollTo(m_posX, m_posY);
        }
        break;
    case RemoteKeys::ArrowLeft:
    case RemoteKeys::ArrowRight: {
        const bool left = key == RemoteKeys::ArrowLeft;
        if (m_tryAgainVisible && left) {
            if (m_posY == -2)
                m_posY = -1;
            else
                edge();
            break;
        }
        if (m_tryAgainVisible && m_posY == -1) {
            edge();
            break;
        }
        // On the field the arrows move the text cursor.
        if (m_posY < 0)
            return false;
        const int count = m_rowCounts.value(m_posY);
        if (m_posY >= m_rows.size() || (left ? m_posX <= 0 : m_posX >= count - 1)) {
            edge();
            break;
        }
        m_posX += left ? -1 : 1;
        m_rowColumns[m_posY] = m_posX;
        scrollTo(m_posX, m_posY);
        break;
    }
    default:
        return false;
    }
    redraw();
    return true;
}

void Search::textChanged(const QString &text)
{
    redraw();
    if (text.size() >= 3) {
        getList();
        return;
    }
    m_dataVisible = false;
    redraw();
}

void Search::getList()
{
    // One row for one query: an answer to an older query is dropped.
    const quint64 generation = ++m_generation;
    m_rowCounts.clear();
    m_rowColumns.clear();
    m_rows.clear();
    m_posters.clear();
    rebuildRows();
    m_loading = true;
    apiRest::searchByQuery(m_field->text(), this, [this, generation](apiRest::Response response) {
        if (generation != m_generation)
            return;
        m_loading = false;
        if (!response || response->statusCode != 200) {
            showTryAgain();
            return;
        }
        // A body that is not the answer, or a title in it that does not
        // decode, is a failed search.
        const Decoded<SearchAnswer> answer = SearchAnswer::decode(response->bytes);
        if (!answer || !answer->posters.complete()) {
            qInfo().noquote() << "Search answer could not be read:"
                              << (answer ? answer->posters.problem : answer.error());
            showTryAgain();
            return;
        }
        m_posters = answer->posters.records;
        if (!m_posters.isEmpty()) {
            m_rows.append(Genre { 0, QStringLiteral("Films and TV series"), m_posters });
            m_rowColumns.append(0);
            m_rowCounts.append(int(m_posters.size()));
        }
        rebuildRows();
        showData();
    });
}

void Search::rebuildRows()
{
    m_results->clear();
    m_rowWidgets.clear();
    for (int r = 0; r < m_rows.size(); ++r) {
        auto *row = new skins::PosterRow(
            m_values, m_rows.at(r).title.value_or(QString()), m_rows.at(r).posters, r, m_color);
        m_results->addItem(row);
        m_rowWidgets.append(row);
    }
}

void Search::showData()
{
    m_tryAgainVisible = false;
    m_dataVisible = true;
    redraw();
}

void Search::showTryAgain()
{
    m_tryAgainVisible = true;
    m_dataVisible = false;
    redraw();
}

void Search::redraw()
{
    m_hint->setShown(m_posY >= 0);
    m_results->setVisible(m_dataVisible);
    m_empty->setVisible(isEmptyPanelVisible());
    m_tryAgain->setVisible(m_tryAgainVisible);
    m_tryAgain->setButtonFocused(m_tryAgainVisible && m_posY == 0);
    for (skins::PosterRow *row : std::as_const(m_rowWidgets))
        row->setCursor(m_posY, m_posX);
    update();
}

void Search::paintEvent(QPaintEvent *)
{
    // The field's pill outline, white while it has the focus.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_field->hasFocus() ? QColor(Qt::white) : QColor(255, 255, 255, 138), 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF outline = QRectF(m_field->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5);
    painter.drawRoundedRect(outline, outline.height() / 2, outline.height() / 2);
}

void Search::goToMovieDetail()
{
    if (m_posY < 0 || m_posY >= m_rows.size())
        return;
    const QList<Poster> &posters = m_rows.at(m_posY).posters;
    if (m_posX < 0 || m_posX >= posters.size())
        return;
    skins::DetailOpener::openPoster(this, m_values, m_color, posters.at(m_posX));
    m_field->setFocus();
}

void Search::scrollTo(int column, int row)
{
    if (skins::PosterRow *rowWidget = m_rowWidgets.value(row))
        rowWidget->list()->scrollToIndex(column, 500, Curves::fastOutSlowIn(), 0.04);
    m_results->scrollToIndex(row, 500, Curves::easeInOutQuart(), 0.0);
}

void Search::requestKeyboard()
{
    if (!OnScreenKeyboard::show())
        qInfo().noquote() << "Keyboard show error: no text field has the focus";
}

void Search::showKeyboardWithRetry()
{
    Clock::singleShot(500, this, [this] {
        requestKeyboard();
        Clock::singleShot(1000, this, [this] {
            if (!m_field->hasFocus())
                requestKeyboard();
        });
    });
}

void Search::tapTryAgain()
{
    m_posY = 0;
    redraw();
    Clock::singleShot(skins::SkinTryAgainPanel::tapDelayMs, this, [this] {
        if (m_tryAgainVisible && m_posY == 0)
            getList();
        m_posY = -2;
    });
}

void Search::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    m_topBar->setGeometry(0, 0, w, topBarHeight);
    m_hint->setGeometry(contentSide, topBarHeight + 10, w - 2 * contentSide, 30);
    const int resultsHeight = h / 2 + 20;
    const int bottom = h - contentTop;
    const int resultsTop = bottom - resultsHeight;
    const int fieldBottom = resultsTop - resultsGap;
    const int fieldTop = qMax(topBarHeight + contentTop, fieldBottom - fieldHeight);
    m_field->setGeometry(contentSide, fieldTop, w - 2 * contentSide, fieldHeight);
    m_results->setGeometry(contentSide, resultsTop, w - 2 * contentSide, resultsHeight);
    m_empty->setGeometry(45, 70, w - 90, h - 70);
    m_tryAgain->setGeometry(skins::SkinTryAgainPanel::placement(size()));
    m_field->raise();
}

} // namespace corvane::cadrix
