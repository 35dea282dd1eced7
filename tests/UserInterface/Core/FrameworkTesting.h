#pragma once

#include "Platform/Core/MainThread.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/UIDocument.h"
#include "UserInterface/Core/Component.h"
#include "UserInterface/Core/IUIBuilder.h"
#include "UserInterface/Core/Slots.h"
#include "UserInterface/Core/UIBuilder.h"
#include "UserInterface/Core/UserInterface.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CoreTest {

enum class Route { Home = 1, About = 2, Scan = 3, Missing = 9 };
// The same number as Route::Home, of another enum type.
enum class OtherRoute { Home = 1 };

} // namespace CoreTest

template <>
struct Platform::EnumNames<CoreTest::Route> {
    static constexpr std::pair<CoreTest::Route, std::string_view> Entries[] = {
        { CoreTest::Route::Home, "Home" },
        { CoreTest::Route::About, "About" },
        { CoreTest::Route::Scan, "Scan" },
        { CoreTest::Route::Missing, "Missing" },
    };
};

template <>
struct Platform::EnumNames<CoreTest::OtherRoute> {
    static constexpr std::pair<CoreTest::OtherRoute, std::string_view> Entries[] = {
        { CoreTest::OtherRoute::Home, "Home" },
    };
};

// Components of the framework's tests. A named namespace, so that full class names read "CoreTest.Home".
namespace CoreTest {

using KelvarraUI::Component;
using KelvarraUI::IComponent;
using KelvarraUI::IUIBuilder;
using KelvarraUI::UIBuilder;

// What the test components did, in order: "Home.new", "Home.OnInitialize", "Home.OnSetup", "Home.OnCleanup".
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

inline std::vector<std::string> JournalOf(std::string_view prefix)
{
    std::vector<std::string> entries;
    std::copy_if(Journal().begin(), Journal().end(), std::back_inserter(entries),
        [&](const std::string& entry) { return entry.starts_with(prefix); });
    return entries;
}

inline long JournalCount(const std::string& entry) { return std::count(Journal().begin(), Journal().end(), entry); }

class Probe;

// Per-class behaviour that a test adds to a component's hooks, by class name.
struct ProbeHooks {
    std::function<void(Probe&)> Setup;
    std::function<void(Probe&)> Cleanup;
};

inline std::map<std::string, ProbeHooks>& Hooks()
{
    static std::map<std::string, ProbeHooks> hooks;
    return hooks;
}

// The live component of each class, for tests to reach pages the builder made.
inline std::map<std::string, Probe*>& Live()
{
    static std::map<std::string, Probe*> live;
    return live;
}

// Parsed once per name, so every instance of a class clones the same document.
inline std::shared_ptr<const Platform::UI::LayoutDocument> TestLayout(const std::string& name, std::string_view xml)
{
    static std::map<std::string, std::shared_ptr<const Platform::UI::LayoutDocument>> layouts;
    auto& layout = layouts[name];
    if (!layout) {
        layout = Platform::UI::LayoutDocument::Parse(name, xml);
    }
    return layout;
}

// A component that writes its hooks into the journal and runs the hooks a test added for its class.
class Probe : public Component {
public:
    ~Probe() override
    {
        if (Live()[_name] == this) {
            Live().erase(_name);
        }
    }

    void OnInitialize() override { Journal().push_back(_name + ".OnInitialize"); }
    void OnSetup() override
    {
        Journal().push_back(_name + ".OnSetup");
        if (const auto hook = Hooks()[_name].Setup) {
            hook(*this);
        }
    }
    void OnCleanup() override
    {
        Journal().push_back(_name + ".OnCleanup");
        if (const auto hook = Hooks()[_name].Cleanup) {
            hook(*this);
        }
    }

    const std::string& Name() const { return _name; }

    using Component::Effect;
    using Component::Layout;
    using Component::SetLayout;

protected:
    Probe(const std::shared_ptr<IUIBuilder>& builder, std::string name, std::string_view xml)
        : Component(builder)
        , _name(std::move(name))
    {
        Journal().push_back(_name + ".new");
        Live()[_name] = this;
        SetLayout(TestLayout(_name, xml));
    }

private:
    std::string _name;
};

template <typename T>
T& LiveAs(const std::string& name)
{
    return dynamic_cast<T&>(*Live().at(name));
}

inline constexpr std::string_view PageXml = R"(<Layout><Element name="Content"><Label name="Title"/></Element></Layout>)";

class Home : public Probe {
public:
    explicit Home(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Home", PageXml) { }
};
class About : public Probe {
public:
    explicit About(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "About", PageXml) { }
};
class Scan : public Probe {
public:
    explicit Scan(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Scan", PageXml) { }
};

// A shell with the page slot; the header and navigation slots stay empty unless a test adds children.
class Shell : public Probe {
public:
    explicit Shell(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "Shell",
            R"(<Layout><Element name="slot-header"/><Element name="slot-router"/><Element name="slot-navigation"/><Element name="slot-default"/></Layout>)")
    {
    }
};

class Toast : public Probe {
public:
    explicit Toast(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "Toast", R"(<Layout><Element name="Card" style="width: 200px; height: 100px"/></Layout>)")
    {
    }
};
class Notice : public Probe {
public:
    explicit Notice(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Notice", PageXml) { }
};

// A host whose setup a test writes.
class TestHost : public KelvarraUI::UserInterface {
public:
    static std::shared_ptr<TestHost> Create(std::shared_ptr<Platform::UI::UIDocument> document)
    {
        return std::shared_ptr<TestHost>(new TestHost(std::move(document)));
    }

    void Setup(IUIBuilder& builder) override
    {
        ++SetupCount;
        if (SetupWith) {
            SetupWith(*this, builder);
        }
    }

    using UserInterface::Defer;

    std::function<void(TestHost&, IUIBuilder&)> SetupWith;
    int SetupCount { 0 };

protected:
    explicit TestHost(std::shared_ptr<Platform::UI::UIDocument> document) : UserInterface(std::move(document)) { }
};

// A document with a host and a root builder; the journal and the hooks start empty.
class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest()
    {
        Journal().clear();
        Hooks().clear();
    }
    ~FrameworkTest() override
    {
        // Closed modals are released on the main-thread queue.
        Platform::MainThread::Drain();
        Hooks().clear();
    }

    // Lines of the log that start with the prefix, in order.
    std::vector<std::string> LogLines(std::string_view prefix) const
    {
        std::vector<std::string> lines;
        for (const auto& text : Log.Texts()) {
            if (text.starts_with(prefix)) {
                lines.push_back(text);
            }
        }
        return lines;
    }

    Testing::LogCapture Log;
    std::shared_ptr<Platform::UI::UIDocument> Document { Platform::UI::UIDocument::Create({ 1080, 1920 }) };
    std::shared_ptr<TestHost> Host { TestHost::Create(Document) };
    std::shared_ptr<UIBuilder> Builder { UIBuilder::Create(Host) };
};

} // namespace CoreTest
