#pragma once

#include <QString>
#include <QWidget>

namespace corvane {

class NetworkImageView;

// A comment or review row: a box with a white border while focused, the
// writer's picture in a small circle on the left, the writer's name and the
// date on top, and a text below; subclasses add what differs.
class CommunityRow : public QWidget
{
    Q_OBJECT

public:
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // The texts as drawn (the name before eliding).
    QString userText() const { return m_user; }
    QString createdText() const { return m_created; }
    QString bodyText() const { return m_body; }

    QSize sizeHint() const override;

protected:
    CommunityRow(bool focused, const QString &user, const QString &image, const QString &created,
        const QString &body, bool dimBody, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The text's rectangle for a row `width` wide.
    QRect bodyRect(int width) const;
    // Room the subclass keeps at the right of the top line.
    virtual int topRightWidth() const { return 0; }
    virtual void paintTopRight(QPainter &, const QRect &) { }

    static constexpr int topHeight = 40;

private:
    bool m_focused;
    QString m_user;
    QString m_created;
    QString m_body;
    bool m_dimBody;
    NetworkImageView *m_picture;
};

} // namespace corvane
