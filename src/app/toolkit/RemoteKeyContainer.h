#pragma once

#include <QWidget>
#include <functional>

namespace corvane {

// Holds one child and calls its click handler on a key-down of the remote's
// Select key while the keyboard focus lies inside it. Enter does not count,
// unless a screen that has no other use for it lets Return and Enter stand
// for Select on a keyboard.
class RemoteKeyContainer : public QWidget
{
    Q_OBJECT

public:
    explicit RemoteKeyContainer(QWidget *parent = nullptr);
    ~RemoteKeyContainer() override;

    // Takes ownership of the child and fills the container with it.
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    void setOnClick(std::function<void()> onClick);
    void setEnterActsAsSelect(bool acts) { m_enterActsAsSelect = acts; }

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_child = nullptr;
    std::function<void()> m_onClick;
    bool m_enterActsAsSelect = false;
};

} // namespace corvane
