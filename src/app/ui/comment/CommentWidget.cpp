/*
 * Turns one comment into a list row, putting a fixed line in place of a disabled comment's text
 * and empty strings in place of absent fields.
 */
#include "CommentWidget.h"

namespace corvane {

QString CommentWidget::shownText(const Comment &comment)
{
    // A comment that carries no flag counts as enabled.
    if (!comment.enabled.value_or(true))
        return QStringLiteral("Comment as been hided by admin !");
    return comment.content;
}

CommentWidget::CommentWidget(bool focused, const Comment &comment, QWidget *parent)
    : CommunityRow(focused, comment.user.value_or(QString()), comment.image.value_or(QString()),
        comment.created.value_or(QString()), shownText(comment), !comment.enabled.value_or(true), parent)
{ }

} // namespace corvane
