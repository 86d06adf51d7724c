#pragma once

#include "CommunityForm.h"

namespace corvane {

// Writes one comment on a title or live channel; the text goes as Base64 of
// its UTF-8 bytes. Cursor: 0 the text box, 1 "Send Comment".
class CommentAdd : public CommunityForm
{
    Q_OBJECT

public:
    // `kind` is "channel" for a live channel, "movie" for a title; the
    // picture is the title's cover or the channel's image.
    CommentAdd(const QString &kind, qint64 id, const QString &image, QWidget *parent = nullptr);
    // Without values (opened by name): shows the form but sends nothing.
    explicit CommentAdd(QWidget *parent = nullptr);

    int cursorRow() const { return m_row; }
    bool invalid() const { return textInvalid(); }

protected:
    void submitText() override;
    void redraw() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Without values the form never sends: there is nothing to comment on.
    CommentAdd(const QString &kind, qint64 id, const QString &image, bool hasValues, QWidget *parent);
    void addComment();

    int m_row = 0;
};

} // namespace corvane
