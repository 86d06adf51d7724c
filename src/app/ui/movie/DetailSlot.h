#pragma once

#include <QWidget>

class QVBoxLayout;

namespace corvane::classic {

// An entry of a detail screen's list whose content changes: a placeholder
// while its list loads, then the row or a text.
class DetailSlot : public QWidget
{
    Q_OBJECT

public:
    // `top` and `bottom`: the space above and below the content.
    explicit DetailSlot(int top = 0, int bottom = 0, QWidget *parent = nullptr);

    // Puts `content` in place of what the slot held, which is deleted.
    template <typename W> W *hold(W *content)
    {
        clear();
        place(content);
        return content;
    }
    void clear();

private:
    void place(QWidget *content);

    QVBoxLayout *m_layout;
};

} // namespace corvane::classic
