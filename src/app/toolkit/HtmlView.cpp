#include "toolkit/HtmlView.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QVariantAnimation>
#include <algorithm>

namespace corvane {

HtmlView::HtmlView(QWidget *parent)
    : QTextBrowser(parent)
    , m_scroll(new QVariantAnimation(this))
{
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_scroll->state() == QAbstractAnimation::Running)
            verticalScrollBar()->setValue(value.toInt());
    });
    connect(m_scroll, &QVariantAnimation::finished, this,
        [this]() { verticalScrollBar()->setValue(m_scroll->endValue().toInt()); });
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

void HtmlView::setStyleOverride(const QString &css)
{
    m_css = css;
    document()->setDefaultStyleSheet(css);
}

void HtmlView::setHtmlText(const QString &html)
{
    document()->setDefaultStyleSheet(m_css);
    setHtml(html);
}

void HtmlView::scrollToOffset(int offset, int durationMs, const QEasingCurve &curve)
{
    m_scroll->stop();
    const int target = std::clamp(offset, 0, maxScrollOffset());
    if (durationMs <= 0) {
        verticalScrollBar()->setValue(target);
        return;
    }
    m_scroll->setStartValue(scrollOffset());
    m_scroll->setEndValue(target);
    m_scroll->setDuration(durationMs);
    m_scroll->setEasingCurve(curve);
    m_scroll->start();
}

int HtmlView::scrollOffset() const
{
    return verticalScrollBar()->value();
}

int HtmlView::maxScrollOffset() const
{
    return verticalScrollBar()->maximum();
}

QVariant HtmlView::loadResource(int, const QUrl &)
{
    ++m_refused;
    return QVariant();
}

} // namespace corvane
