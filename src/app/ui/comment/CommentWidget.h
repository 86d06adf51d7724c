#pragma once

#include "CommunityRow.h"
#include "model/Comment.h"

namespace corvane {

// One comment: its text, or the hidden-by-admin line when it is not enabled.
class CommentWidget : public CommunityRow
{
    Q_OBJECT

public:
    CommentWidget(bool focused, const Comment &comment, QWidget *parent = nullptr);

    static QString shownText(const Comment &comment);
};

} // namespace corvane
