#pragma once

#include "toolkit/Carousel.h"

#include <QMap>
#include <QWidget>
#include <gtest/gtest.h>

namespace corvane::test {

// Every page of the carousel where the layout puts it for the carousel's
// size now, the middle one centred, and nothing else drawn inside it. The
// skins' homes show their pages at four fifths of the carousel's width.
inline void expectLaidOut(const Carousel *carousel)
{
    const QMap<int, QWidget *> pages = carousel->builtPages();
    ASSERT_FALSE(pages.isEmpty());
    const double pageWidth = 0.8 * carousel->width();
    bool middle = false;
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const double distance = it.key() - carousel->position();
        const QRect at = it.value()->geometry();
        SCOPED_TRACE(distance);
        EXPECT_NEAR(at.center().x(), carousel->width() / 2.0 + distance * pageWidth, 2.0);
        EXPECT_NEAR(at.width(), pageWidth * carousel->scaleForDistance(distance), 2.0);
        EXPECT_NEAR(at.height(), carousel->height() * carousel->scaleForDistance(distance), 2.0);
        middle = middle || distance == 0.0;
    }
    EXPECT_TRUE(middle);
    for (const QWidget *child : carousel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(carousel)) {
            EXPECT_TRUE(pages.values().contains(const_cast<QWidget *>(child))) << child->geometry().x();
        }
    }
}

} // namespace corvane::test
