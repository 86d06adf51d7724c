#include "toolkit/HtmlView.h"

#include <QTextDocument>

namespace corvane {

HtmlView::HtmlView(QWidget *parent)
    : QTextBrowser(parent)
{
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

QVariant HtmlView::loadResource(int, const QUrl &)
{
    ++m_refused;
    return QVariant();
}

} // namespace corvane
