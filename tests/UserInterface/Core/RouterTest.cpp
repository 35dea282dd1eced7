/*
 * Tests a router that maps enum routes to pages, keeps a history of visits and raises an event
 * when it shows a page. The fixture registers three pages and collects the events of its router,
 * which the tests compare as short texts such as "About<Home". History and shown page can drift
 * apart: an unregistered route is recorded in the history but raises nothing and leaves the page
 * as it was. The log capture starts before the fixture registers its routes, so those lines are in
 * it too.
 */
#include "FrameworkTesting.h"

#include "UserInterface/Core/RouteKey.h"
#include "UserInterface/Core/Router.h"

namespace CoreTest {
namespace {

using KelvarraUI::IRouter;
using KelvarraUI::RouteEventArgs;
using KelvarraUI::RouteKey;

// Has no EnumNames specialization, so the router can only log its value as a number.
enum class Unnamed { Seven = 7 };

class RouterTest : public FrameworkTest {
protected:
    RouterTest()
    {
        router.RegisterRoute(Route::Home, pages.at("Home"));
        router.RegisterRoute(Route::About, pages.at("About"));
        router.RegisterRoute(Route::Scan, pages.at("Scan"));
        // The first subscription on this router, so an event is stored in changes before a handler
        // added by a test can react to it.
        router.OnRouteChanged().Subscribe([this](IRouter& sender, const RouteEventArgs& e) {
            EXPECT_EQ(&sender, &router);
            changes.push_back(e);
        });
    }

    // Compares pointers, so it finds the very page object that was registered, not merely one of
    // the same class. The result is "none" for a null page and "?" for one outside the map.
    std::string NameOf(const std::shared_ptr<IComponent>& page) const
    {
        for (const auto& [name, candidate] : pages) {
            if (candidate == page) {
                return name;
            }
        }
        return page ? "?" : "none";
    }

    // "About<Home": the page shown, then the page before it.
    std::vector<std::string> Changes() const
    {
        std::vector<std::string> texts;
        for (const auto& change : changes) {
            texts.push_back(NameOf(change.Component) + "<" + NameOf(change.LastComponent));
        }
        return texts;
    }

    // Needs Builder, which the base class has already created. Members are initialized in
    // declaration order, so the pages exist when the constructor body registers them.
    std::map<std::string, std::shared_ptr<IComponent>> pages {
        { "Home", Component::Create<Home>(Builder) },
        { "About", Component::Create<About>(Builder) },
        { "Scan", Component::Create<Scan>(Builder) },
    };
    KelvarraUI::Router router;
    std::vector<RouteEventArgs> changes;
};

TEST_F(RouterTest, HistoryAndTheFloorOfBack)
{
    struct Case {
        const char* Name;
        std::vector<Route> Visits;
        std::vector<Route> HistoryAfterBack;
        // Empty when Back should raise no event.
        std::string ChangeByBack;
    };
    // With two entries Back changes nothing. With Home, About, Scan it drops Scan and shows About,
    // hence "About<Scan". In the last row it drops About and lands on Missing, which has no page,
    // so no event follows.
    const Case cases[] {
        { "two entries", { Route::Home, Route::About }, { Route::Home, Route::About }, "" },
        { "three entries", { Route::Home, Route::About, Route::Scan }, { Route::Home, Route::About }, "About<Scan" },
        { "back to a page seen twice", { Route::Home, Route::About, Route::Scan, Route::About }, { Route::Home, Route::About, Route::Scan },
            "Scan<About" },
        // The history lost its entry, the unregistered route shows nothing, and the page stays.
        { "back onto an unregistered route", { Route::Home, Route::Missing, Route::About }, { Route::Home, Route::Missing }, "" },
    };
    for (const Case& c : cases) {
        // A new router for each row, so no history carries over from the row before.
        KelvarraUI::Router fresh;
        for (const auto& [route, page] : std::map<Route, std::string> { { Route::Home, "Home" }, { Route::About, "About" }, { Route::Scan, "Scan" } }) {
            fresh.RegisterRoute(route, pages.at(page));
        }
        std::vector<std::string> seen;
        fresh.OnRouteChanged().Subscribe([&](IRouter&, const RouteEventArgs& e) { seen.push_back(NameOf(e.Component) + "<" + NameOf(e.LastComponent)); });
        for (const Route route : c.Visits) {
            fresh.Navigate(route);
        }
        // Drops the events of the visits, so that only what Back raises is compared.
        seen.clear();
        // The last row already logged Missing once when it was visited; without clearing, the
        // count below would be 2.
        Log.Clear();

        fresh.Back();

        // Converts each Route to a RouteKey, the type in which the history is kept.
        std::vector<RouteKey> expected(c.HistoryAfterBack.begin(), c.HistoryAfterBack.end());
        EXPECT_EQ(fresh.History(), expected) << c.Name;
        EXPECT_EQ(seen, c.ChangeByBack.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.ChangeByBack }) << c.Name;
        EXPECT_EQ(Log.Count("Route has not been registered: 'Missing'"), c.Name == std::string("back onto an unregistered route") ? 1 : 0);
    }
}

TEST_F(RouterTest, NavigatingToTheSameRouteTwiceRaisesTwiceAndRecordsBoth)
{
    router.Navigate(Route::Home);
    router.Navigate(Route::Home);
    // The second event names Home as both the new and the previous page, so a repeated visit is
    // not filtered out.
    EXPECT_EQ(Changes(), (std::vector<std::string> { "Home<none", "Home<Home" }));
    EXPECT_EQ(router.History(), (std::vector<RouteKey> { Route::Home, Route::Home }));
    EXPECT_TRUE(changes[0].Route == RouteKey(Route::Home));
}

TEST_F(RouterTest, AnUnregisteredRouteLogsRaisesNothingAndIsRecorded)
{
    router.Navigate(Route::Home);
    router.Navigate(Route::Missing);
    router.Navigate(Unnamed::Seven);
    EXPECT_EQ(Changes(), (std::vector<std::string> { "Home<none" }));
    // Three visits are recorded, although only the first raised an event.
    EXPECT_EQ(router.History().size(), 3U);
    EXPECT_TRUE(Log.Contains("Route has not been registered: 'Missing'"));
    EXPECT_TRUE(Log.Contains("Route has not been registered: '7'"));
    // The last page is unchanged.
    router.Navigate(Route::About);
    EXPECT_EQ(Changes().back(), "About<Home");
}

TEST_F(RouterTest, ASecondRegistrationOfARouteIsRefused)
{
    // This line comes from the fixture's constructor.
    EXPECT_TRUE(Log.Contains("Registering route: Home with component: CoreTest.Home"));
    router.RegisterRoute(Route::Home, pages.at("About"));
    // The attempt is logged like a normal registration even though it is refused.
    EXPECT_TRUE(Log.Contains("Registering route: Home with component: CoreTest.About"));
    EXPECT_TRUE(Log.Contains("Registering multiple times for route: 'Home'"));
    router.Navigate(Route::Home);
    // The first registration stays in force, so the route still shows the Home page and not About.
    EXPECT_EQ(Changes(), (std::vector<std::string> { "Home<none" }));
}

TEST_F(RouterTest, SameNumberedValuesOfTwoEnumTypesAreDifferentRoutes)
{
    router.RegisterRoute(OtherRoute::Home, pages.at("Scan"));
    EXPECT_FALSE(Log.Contains("Registering multiple times"));
    router.Navigate(Route::Home);
    router.Navigate(OtherRoute::Home);
    EXPECT_EQ(Changes(), (std::vector<std::string> { "Home<none", "Scan<Home" }));

    const RouteKey key = changes.back().Route;
    // Both enum values are 1, so the keys differ only by their enum type.
    EXPECT_FALSE(key == RouteKey(Route::Home));
    EXPECT_EQ(key.As<OtherRoute>(), OtherRoute::Home);
    // Asking for the wrong enum type gives an empty optional rather than a converted value.
    EXPECT_EQ(key.As<Route>(), std::nullopt);
}

TEST_F(RouterTest, AHandlerThatNavigatesStartsFromTheNewPage)
{
    bool redirected = false;
    router.OnRouteChanged().Subscribe([&](IRouter& sender, const RouteEventArgs& e) {
        if (e.Route == RouteKey(Route::Home) && !redirected) {
            redirected = true;
            sender.Navigate(Route::About);
        }
    });
    router.Navigate(Route::Home);
    // The redirect starts from Home, the page of the change still being raised.
    EXPECT_EQ(Changes(), (std::vector<std::string> { "Home<none", "About<Home" }));
}

} // namespace
} // namespace CoreTest
