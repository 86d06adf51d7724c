/*
 * Loads a list, shows it in the panel and moves a row cursor over it with the remote's keys.
 * getList shows the loading page and calls the derived class's fetch; a 200 answer goes through
 * takeRows to showData, while a failed or unreadable one goes to showTryAgain. Both end in redraw,
 * which writes the count and marks the focused row. m_row is shared with derived classes, and
 * takeRows is where they can fit it to a new list.
 */
#include "CommunityListScreen.h"

#include "CommunityRow.h"
#include "core/RemoteKeys.h"
#include "toolkit/ScrollList.h"
#include "ui/auth/AccountBackdrop.h"
#include "ui/auth/AccountStyle.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

CommunityListScreen::CommunityListScreen(const Setup &setup, CommunityListPanel::PanelFactory empty,
    CommunityListPanel::PanelFactory error, QWidget *parent)
    : QWidget(parent)
    , m_leftArea(new QWidget(this))
    , m_setup(setup)
    , m_backdrop(new AccountBackdrop(10, 0.5, this))
    , m_title(AccountStyle::label(setup.title, 34, QFont::Black, Qt::white, nullptr))
    , m_panel(new CommunityListPanel(setup.headerIcon, std::move(empty), std::move(error), this))
{
    setFocusPolicy(Qt::StrongFocus);
    // The left area is constructed before the backdrop, so without this the backdrop would lie on
    // top of it.
    m_backdrop->lower();
    m_backdrop->setImageUrl(setup.image);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignRight);
    m_title->setWordWrap(true);
    auto *subtitle
        = AccountStyle::label(setup.subtitle, 14, QFont::Normal, AccountStyle::dimWhite(), nullptr);
    subtitle->setAlignment(Qt::AlignRight);
    auto *left = new QVBoxLayout(m_leftArea);
    left->setContentsMargins(40, 40, 40, 40);
    left->addStretch(1);
    left->addWidget(m_title);
    left->addWidget(subtitle);
    left->addStretch(1);
    m_leftArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_panel->setHeaderText(QStringLiteral("0") + setup.countSuffix);

    // Put off until the event loop runs because getList calls fetch, which is pure virtual in this
    // class: the derived object must be complete first.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        getList();
    });
}

void CommunityListScreen::getList()
{
    if (!m_setup.hasValues) {
        // Opened by name, without a title or channel: nothing to ask for.
        showData({});
        return;
    }
    // Numbers each load. If load 2 starts before load 1 has answered, m_generation is 2 and the
    // answer carrying 1 is dropped, so a late answer cannot replace newer rows.
    const quint64 generation = ++m_generation;
    // A reload shows what the first load shows (the header with the count 0
    // over an empty panel), never the count 0 over the previous rows.
    m_panel->showLoading();
    fetch([this, generation](apiRest::Response response) {
        if (generation != m_generation)
            return; // a newer load is under way
        if (!response || response->statusCode != 200) {
            showTryAgain();
            return;
        }
        qInfo().noquote() << "Community list answer:" << response->statusCode << "with"
                          << response->body.size() << "characters";
        std::optional<QList<QWidget *>> rows = takeRows(response->body.toUtf8());
        // No value and an empty list differ: the first leads to the error panel, the second to the
        // empty panel.
        if (!rows) {
            showTryAgain();
            return;
        }
        showData(*rows);
    });
}

void CommunityListScreen::showData(const QList<QWidget *> &rows)
{
    m_error = false;
    m_data = true;
    // The rows must be in the panel before redraw, which walks the panel's list to mark the
    // focused one.
    m_panel->showRows(rows);
    redraw();
}

void CommunityListScreen::showTryAgain()
{
    m_error = true;
    m_data = false;
    m_panel->showError();
    redraw();
}

void CommunityListScreen::redraw()
{
    // The suffix brings its own leading space where one is wanted: 12 items and " Comments" give
    // "12 Comments".
    m_panel->setHeaderText(QString::number(itemCount()) + m_setup.countSuffix);
    ScrollList *list = m_panel->list();
    for (int i = 0; i < list->count(); ++i) {
        // No row is marked while cursorOnList is false, though m_row keeps its place for the
        // cursor's return.
        if (auto *row = qobject_cast<CommunityRow *>(list->item(i)))
            row->setFocused(i == m_row && cursorOnList());
    }
    update();
}

void CommunityListScreen::logCursor(int column) const
{
    qInfo().noquote() << "here is  =" << column << "." << m_row;
}

void CommunityListScreen::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    // Keys without a remote code get Qt's default handling, which lets the parent widget have
    // them.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << "Focus Node 0" << code;
    if (cursorOnList() && code == RemoteKeys::KeyCodeUp) {
        if (m_row > 0)
            --m_row;
        else
            qInfo().noquote() << "play sound";
    } else if (cursorOnList() && code == RemoteKeys::KeyCodeDown) {
        // Also holds for an empty list: 0 + 1 is not below 0, so the cursor stays at row 0.
        if (m_row + 1 < itemCount())
            ++m_row;
        else
            qInfo().noquote() << "play sound";
    } else {
        handleOtherKey(code);
    }
    redraw();
    // Asked again rather than remembered, because handleOtherKey may just have moved the cursor on
    // or off the list. Scrolling below depends on the new place.
    logCursor(cursorOnList() ? 0 : -1);
    if (cursorOnList())
        m_panel->scrollTo(m_row, m_setup.scrollAlignment);
}

void CommunityListScreen::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    m_leftArea->setGeometry(0, 0, int(width() / 1.8), height());
    // Whole pixels: a width of 1280 gives a panel of 426 starting at 854, while the left area ends
    // at 711.
    const int panelWidth = width() / 3;
    m_panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
}

} // namespace corvane
