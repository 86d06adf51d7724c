/*
 * Shows one of four pages under a header: a blank page, the list, the empty panel or the error
 * panel. showRows, showError and showLoading each clear the list, record the state in m_shows and
 * switch the stacked layout to the matching page, so state and page change together.
 */
#include "CommunityListPanel.h"

#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ScrollList.h"
#include "ui/auth/AccountStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace corvane {

CommunityListPanel::CommunityListPanel(
    const QString &icon, PanelFactory empty, PanelFactory error, QWidget *parent)
    : QWidget(parent)
    , m_headerIcon(new QLabel)
    , m_headerText(AccountStyle::label(QString(), 18, QFont::Bold, AccountStyle::dimWhite(), nullptr))
    , m_blank(new QWidget)
    , m_list(new ScrollList(Qt::Vertical))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AccountStyle::darkPanel());
    setPalette(palette);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("listHeader"));
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, QColor(0, 0, 0, 222));
    header->setPalette(headerPalette);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 80, 20, 14);
    headerRow->setSpacing(10);
    m_headerIcon->setPixmap(IconFont::pixmap(icon, 35, AccountStyle::dimWhite(), devicePixelRatioF()));
    m_headerText->setObjectName(QStringLiteral("headerText"));
    headerRow->addWidget(m_headerIcon);
    headerRow->addWidget(m_headerText, 1);

    m_list->setObjectName(QStringLiteral("rows"));
    m_list->setSpacing(8);
    m_list->setLeadingPadding(8);
    m_list->setTrailingPadding(8);
    // The factories get no parent. The panels become children of this widget once the stacked
    // layout holding them is added to the column below.
    m_empty = empty(nullptr);
    m_error = error(nullptr);
    m_content = new QStackedLayout;
    // The first page added to a stacked layout becomes the current one, so the blank page shows at
    // the start, in step with the initial Shows::Loading.
    m_content->addWidget(m_blank);
    m_content->addWidget(m_list);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_error);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addLayout(m_content, 1);
}

void CommunityListPanel::setHeaderText(const QString &text)
{
    m_headerText->setText(text);
}

QString CommunityListPanel::headerText() const
{
    return m_headerText->text();
}

void CommunityListPanel::showRows(const QList<QWidget *> &rows)
{
    // The old rows go first, or the new ones would be added below them.
    m_list->clear();
    for (QWidget *row : rows)
        m_list->addItem(row);
    m_shows = rows.isEmpty() ? Shows::Empty : Shows::List;
    m_content->setCurrentWidget(rows.isEmpty() ? m_empty : static_cast<QWidget *>(m_list));
}

void CommunityListPanel::showError()
{
    // Cleared even though another page covers it, so that a redraw walking the list finds no rows
    // from an earlier load.
    m_list->clear();
    m_shows = Shows::Error;
    m_content->setCurrentWidget(m_error);
}

void CommunityListPanel::showLoading()
{
    m_list->clear();
    m_shows = Shows::Loading;
    m_content->setCurrentWidget(m_blank);
}

void CommunityListPanel::scrollTo(int index, double alignment)
{
    // On the other pages there is no row to bring into view, so a key pressed during loading does
    // not scroll.
    if (m_shows == Shows::List)
        m_list->scrollToIndex(index, 500, Curves::easeInOutQuart(), alignment);
}

} // namespace corvane
