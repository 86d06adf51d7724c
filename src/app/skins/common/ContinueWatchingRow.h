#pragma once

#include "model/ContinueWatchingEntry.h"
#include "skins/common/SkinValues.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace corvane {
class NetworkImageView;
class ScrollList;
} // namespace corvane

namespace corvane::skins {

// One continue-watching card: the cover, the title, for an episode its
// season and episode, a progress bar and the position and duration.
class ContinueWatchingCard : public QWidget
{
    Q_OBJECT
public:
    ContinueWatchingCard(const Style &style, const ContinueWatchingEntry &entry, QWidget *parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setWide(bool wide);
    // Position over duration, 0 to 1; an entry without a duration shows an empty bar.
    double progress() const;
    // The texts as drawn, before wrapping and eliding.
    QString titleText() const { return m_title; }
    QString episodeText() const { return m_episode; } // empty for an entry without an episode
    const ContinueWatchingEntry &entry() const { return m_entry; }

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Overlay;

    const Style &m_style;
    ContinueWatchingEntry m_entry;
    QString m_title;
    QString m_episode;
    NetworkImageView *m_cover;
    Overlay *m_overlay;
    bool m_focused = false;
    bool m_wide = true;
};

// The continue-watching row of a skin home: "Continue Watching" over a
// horizontal list of cards. It takes no room while it has no entry. The home
// keeps the cursor; the list does not follow it along the row.
class ContinueWatchingRow : public QWidget
{
    Q_OBJECT
public:
    explicit ContinueWatchingRow(const SkinValues &values, QWidget *parent = nullptr);

    // Minutes (at least two digits, no hour part) and seconds: 3725 gives "62:05".
    static QString formatDuration(qint64 seconds);

    void setEntries(const QList<ContinueWatchingEntry> &entries);
    const QList<ContinueWatchingEntry> &entries() const { return m_entries; }
    // -1 lights no card.
    void setFocusedIndex(int index);
    void setWide(bool wide);
    void jumpToStart();
    ContinueWatchingCard *card(int index) const;
    ScrollList *list() const { return m_list; }

    // The row's height for the arrangement; 0 without entries.
    int preferredHeight(int windowHeight) const;

signals:
    void cardTapped(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void relayout();

    const SkinValues &m_values;
    QList<ContinueWatchingEntry> m_entries;
    QLabel *m_title;
    ScrollList *m_list;
    int m_focused = -1;
    bool m_wide = true;
};

} // namespace corvane::skins
