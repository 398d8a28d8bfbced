/*
 * Checks that a Subscription ties a listener to its own lifetime: constructing one registers the
 * listener, and destroying, replacing or cancelling it takes the listener off again. The tests
 * dispatch "ping" and read a counter or a list to see which listeners ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Subscription.h"

namespace engine {
namespace {

TEST(Subscription, TheListenerGoesWithItsOwnerAndOutlivesNothing) {
    auto object = std::make_shared<Container>();
    int heard = 0;
    {
        Subscription s(*object, "ping", [&](Event&) { ++heard; });
        object->dispatch("ping");
        EXPECT_TRUE(s.active());
    }
    object->dispatch("ping");
    EXPECT_EQ(heard, 1) << "destroying the subscription removes the listener";
    EXPECT_FALSE(object->hasEventListener("ping"));

    Subscription moved;
    {
        Subscription first(*object, "ping", [&](Event&) { ++heard; });
        moved = std::move(first);
    }
    object->dispatch("ping");
    EXPECT_EQ(heard, 2) << "a moved subscription keeps listening";
    // Had the old "ping" listener survived this assignment, the next dispatch would raise the
    // count to 3.
    moved = Subscription(*object, "pong", [&](Event&) { heard += 10; });
    object->dispatch("ping");
    EXPECT_EQ(heard, 2) << "replacing a subscription drops the old listener";

    object.reset();
    EXPECT_FALSE(moved.active()) << "a dispatcher that went first leaves the subscription empty";
    moved.cancel();
}

TEST(Subscription, CancellingDuringItsOwnDeliveryStopsLaterDeliveries) {
    Container object;
    std::vector<int> order;
    // Declared first because the listener below captures it by reference, but filled afterwards,
    // so its own listener comes second in delivery.
    Subscription second;
    Subscription first(object, "ping", [&](Event&) {
        order.push_back(1);
        second.cancel();
    });
    second = Subscription(object, "ping", [&](Event&) { order.push_back(2); });
    object.dispatch("ping");
    object.dispatch("ping");
    EXPECT_EQ(order, (std::vector<int>{1, 1})) << "a listener removed mid-delivery is skipped";
}

}  // namespace
}  // namespace engine
