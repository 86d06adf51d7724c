#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace corvane {

class Navigator;

// One page on the navigator's stack: the screen it shows, the name it was
// opened under (empty for the page routes screens build themselves) and how
// it enters. The navigator owns it; it goes away shortly after it leaves the
// stack, once `completed` has been emitted.
class Route : public QObject
{
    Q_OBJECT
public:
    enum class Transition {
        Default, // the navigator's page transition: the new page grows into place
        None,
    };

    ~Route() override;

    const QString &name() const { return m_name; }
    bool hasName() const { return !m_name.isEmpty(); }
    QWidget *screen() const { return m_screen; }
    Navigator *navigator() const { return m_navigator; }
    Transition transition() const { return m_transition; }

    // On the stack (not yet popped, replaced or removed).
    bool isActive() const { return m_active; }
    // The top of the stack.
    bool isCurrent() const;

    // Runs `callback` with the route's result when it leaves the stack: the
    // value given to pop, or an invalid QVariant when it was replaced or
    // removed. Nothing runs once `context` is gone.
    void whenComplete(QObject *context, std::function<void(const QVariant &)> callback);

signals:
    void completed(const QVariant &result);

private:
    friend class Navigator;
    Route(QWidget *screen, const QString &name, Transition transition, Navigator *navigator);
    void complete(const QVariant &result);

    QPointer<QWidget> m_screen;
    QString m_name;
    Transition m_transition;
    Navigator *m_navigator;
    bool m_active = true;
};

} // namespace corvane
