/*
 * Lays a source list over the right third of its parent and turns clicks into two callbacks: a
 * row's index, or a request to close. The state flows one way: the host sets sources, selection
 * and visibility, and a tap changes none of them here. A resize of the parent reaches this widget
 * through an event filter, which resizes it and so lays out the header and list again.
 */
#include "SourcesDialog.h"

#include "SourceWidget.h"
#include "toolkit/PanelHeader.h"
#include "toolkit/ScrollList.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace corvane {

namespace {

const QColor scrim(0, 0, 0, 222);
constexpr int listTopGap = 16;
constexpr int panelPadding = 12;

} // namespace

SourcesDialog::SourcesDialog(QList<Source> sources, bool visible, int selectedIndex, CloseCallback onClose,
    SelectCallback onSelect, QWidget *parent)
    : QWidget(parent)
    , m_sources(std::move(sources))
    , m_panelVisible(visible)
    , m_selectedIndex(selectedIndex)
    , m_onClose(std::move(onClose))
    , m_onSelect(std::move(onSelect))
    , m_header(new PanelHeader(
          QStringLiteral("high_quality"), QStringLiteral("Select your source"), m_style, this))
    , m_list(new ScrollList(Qt::Vertical, this))
{
    // The host's style sheet must not paint its backgrounds into the panel.
    setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_header->setObjectName(QStringLiteral("sourcesHeader"));
    m_header->titleLabel()->setObjectName(QStringLiteral("sourcesTitle"));

    m_list->setObjectName(QStringLiteral("sourcesList"));
    rebuildRows();
    // Without a parent there is nothing to follow, and the owner has to set the geometry.
    if (parent) {
        parent->installEventFilter(this);
        followParent();
    }
    // Called for false as well: a child that was never hidden explicitly would appear together
    // with its parent.
    setVisible(m_panelVisible);
    if (m_panelVisible)
        raise();
}

SourcesDialog::~SourcesDialog() = default;

void SourcesDialog::setSources(QList<Source> sources)
{
    // The selected index is kept as it is, so it marks whatever source now has that position, or
    // none if the list became shorter.
    m_sources = std::move(sources);
    rebuildRows();
}

void SourcesDialog::setPanelVisible(bool visible)
{
    m_panelVisible = visible;
    setVisible(visible);
    if (visible)
        raise();
}

void SourcesDialog::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    // Updates the existing rows in place, so the list is not rebuilt. Each index below rowCount()
    // must hold a SourceWidget, as row() gives null for anything else.
    for (int i = 0; i < rowCount(); ++i)
        row(i)->setSelected(i == m_selectedIndex);
}

SourceWidget *SourcesDialog::row(int index) const
{
    return qobject_cast<SourceWidget *>(m_list->item(index));
}

int SourcesDialog::rowCount() const
{
    return m_list->count();
}

QRect SourcesDialog::panelRect() const
{
    // Integer division: a width of 1280 gives a panel of 426 starting at 854, and the odd pixels
    // go to the closing area.
    const int panelWidth = width() / 3;
    return QRect(width() - panelWidth, 0, panelWidth, height());
}

void SourcesDialog::rebuildRows()
{
    m_list->clear();
    for (int i = 0; i < m_sources.size(); ++i) {
        auto *item = new SourceWidget(i == m_selectedIndex, m_sources[i]);
        item->setObjectName(QStringLiteral("source%1").arg(i));
        // The row keeps its position by value, which stays right because new sources always
        // rebuild all the rows. The tap is only reported; the mark moves when the host calls
        // setSelectedIndex().
        item->setOnTap([this, i] {
            if (auto onSelect = m_onSelect)
                onSelect(i);
        });
        m_list->addItem(item);
    }
}

void SourcesDialog::layoutPanel()
{
    const QRect panel = panelRect().adjusted(panelPadding, 0, -panelPadding, 0);
    const int headerHeight = std::max(m_style.headerIconSize, m_header->sizeHint().height());
    m_header->setGeometry(panel.left(), m_style.headerTop, panel.width(), headerHeight);
    const int listTop = m_style.headerTop + headerHeight + listTopGap;
    // A window shorter than the header gives the list zero height, not a negative one.
    m_list->setGeometry(panel.left(), listTop, panel.width(), std::max(0, height() - listTop));
}

void SourcesDialog::followParent()
{
    if (QWidget *host = parentWidget())
        setGeometry(host->rect());
}

bool SourcesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followParent();
    // The resize is only observed; the parent still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void SourcesDialog::resizeEvent(QResizeEvent *)
{
    layoutPanel();
}

void SourcesDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), scrim);
    // The area left of the panel gets this tint on top of the scrim, so it has two layers and the
    // panel one.
    painter.fillRect(QRect(0, 0, panelRect().left(), height()), m_style.screenTint);
}

void SourcesDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SourcesDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Clicks inside the panel that no child took, such as those beside the rows, end here without
    // closing.
    if (event->button() != Qt::LeftButton || event->position().x() >= panelRect().left())
        return;
    // The host usually hides or rebuilds the picker from inside the callback.
    if (auto onClose = m_onClose)
        onClose();
}

} // namespace corvane
