#pragma once

#include <QString>
#include <QWidget>

namespace corvane {

// A black area at 70 % holding a crossed-out speech bubble, a bold line and a
// small line, centred: the empty and error panels of the comment, review and
// subscription lists. It has no button.
class CommunityPanel : public QWidget
{
    Q_OBJECT

public:
    CommunityPanel(const QString &boldLine, const QString &smallLine, QWidget *parent = nullptr);

    QString boldLine() const { return m_bold; }
    QString smallLine() const { return m_small; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_bold;
    QString m_small;
};

// "Something wrong !" and the advice to check the connexion.
QString communityErrorLine();

class CommentEmptyWidget : public CommunityPanel
{
    Q_OBJECT
public:
    explicit CommentEmptyWidget(QWidget *parent = nullptr);
};

class CommentErrorWidget : public CommunityPanel
{
    Q_OBJECT
public:
    explicit CommentErrorWidget(QWidget *parent = nullptr);
};

} // namespace corvane
