#pragma once

#include <QList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

namespace corvane::cadrix {

// A catalogue loaded page by page, as the family's grids load theirs. A first
// page supersedes every load in flight: answers to an older query, next pages
// included, are dropped. One next page loads at a time, and a failed next
// page changes nothing, so the same page is asked again next time.
//
// The request sends page N and hands its items, or none when it failed, to
// the answer; the owner sends it with itself as context, so nothing runs once
// the owner (which holds this) is gone.
template <typename T> class PagedLoad
{
public:
    using Items = std::optional<QList<T>>;
    using Answer = std::function<void(Items)>;
    using Request = std::function<void(int page, Answer)>;

    explicit PagedLoad(Request request)
        : m_request(std::move(request))
    { }

    bool isLoadingFirst() const { return m_loadingFirst; }
    bool isLoadingMore() const { return m_loadingMore; }
    // The page a next load asks for: 0 until a first page arrived.
    int nextPage() const { return m_page; }

    // Asks for page 0; `done` runs with its items, or none when it failed,
    // unless another first page was asked for meanwhile.
    void first(std::function<void(Items)> done)
    {
        const quint64 generation = ++m_generation;
        m_loadingFirst = true;
        m_loadingMore = false;
        m_page = 0;
        m_request(0, [this, generation, done = std::move(done)](Items items) {
            if (generation != m_generation)
                return;
            m_loadingFirst = false;
            if (items)
                m_page = 1;
            done(std::move(items));
        });
    }

    // Asks for the next page unless a page is loading; `appended` runs with
    // its items once they arrived for the current query.
    void more(std::function<void(QList<T>)> appended)
    {
        if (m_loadingFirst || m_loadingMore)
            return;
        m_loadingMore = true;
        const quint64 generation = m_generation;
        m_request(m_page, [this, generation, appended = std::move(appended)](Items items) {
            if (generation != m_generation)
                return;
            m_loadingMore = false;
            if (!items)
                return;
            ++m_page;
            appended(std::move(*items));
        });
    }

private:
    Request m_request;
    quint64 m_generation = 0;
    int m_page = 0;
    bool m_loadingFirst = false;
    bool m_loadingMore = false;
};

} // namespace corvane::cadrix
