#pragma once

#include "skins/common/SkinPalette.h"
#include "skins/common/WatchButton.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace corvane {
class ExpandableText;
class NetworkImageView;
} // namespace corvane

namespace corvane::skins {

// The full-window detail arrangement that several skins share: the picture
// stretched over the window under a dark diagonal shade, and over it a column
// with the title and a check mark, a meta line, the description cut at 100
// characters with " More" / " Less", optional tag and fixed lines, the watch
// button and a row of idle buttons. What differs is data.
class CoverDetail : public QWidget
{
    Q_OBJECT
public:
    enum class IdleRow {
        PlusCircle, // a grey circle with "+"
        MyListShare, // "+" "My List", share "Share"
    };
    struct Content
    {
        QString image;
        QString title;
        QString meta;
        QString description;
        QString tags; // genres or categories; empty shows nothing
        QStringList fixedLines;
        QString watchLabel;
        WatchButton::Look watchLook;
        IdleRow idleRow = IdleRow::PlusCircle;
        // Behind the picture until it shows, and behind its error icon.
        QColor pictureFill = palette::grey900;
        // The idle row's plus circle.
        QColor plusCircle = palette::grey400;
        // The check circle beside the title.
        QColor checkMark = palette::blue;
        // The meta line and the fixed lines, a shade under the title's white.
        QColor secondaryText = palette::grey200;
        // Sizes: a fraction of the window height when the factor is set, else pixels.
        int top = 220;
        int descriptionTop = 8;
        double titleFactor = 0;
        int titlePx = 32;
        int metaPx = 14;
        double descriptionFactor = 0;
        int descriptionPx = 14;
        int tagsPx = 14;
        int fixedPx = 16;
        int beforeTitle = 0; // pixels, or a fraction of the height when titleGapFactor is set
        double beforeTitleFactor = 0;
    };

    explicit CoverDetail(const Content &content, QWidget *parent = nullptr);

    WatchButton *watchButton() const { return m_watch; }
    ExpandableText *description() const { return m_description; }
    QLabel *metaLabel() const { return m_meta; }
    QLabel *titleLabel() const { return m_title; }
    NetworkImageView *picture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    Content m_content;
    NetworkImageView *m_picture;
    QWidget *m_shade;
    QWidget *m_column;
    QLabel *m_title;
    QLabel *m_check;
    QLabel *m_meta;
    ExpandableText *m_description;
    QLabel *m_tags;
    QList<QLabel *> m_fixed;
    WatchButton *m_watch;
    QWidget *m_idle;
};

} // namespace corvane::skins
