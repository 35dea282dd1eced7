/*
 * Runs small scripts of operations against a DoublyLinkedList and compares the cursor and its two
 * neighbours with expected data, then walks a longer list to check its links. Scripts are vectors
 * of Step values made with the helpers below, and each case starts from a new list.
 */
#include "DoublyLinkedList.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One step of a script run against a list.
struct Step {
    enum class Kind { Add, Start, MoveNext, MovePrevious, Move } What;
    // Read for Add steps only, as Towards is for Move steps only.
    std::string Data {};
    Direction Towards { Direction::Next };
};

Step Add(std::string data) { return { Step::Kind::Add, std::move(data) }; }
const Step Start { Step::Kind::Start };
const Step Next { Step::Kind::MoveNext };
const Step Back { Step::Kind::MovePrevious };
// Takes an int so that scripts can also pass values that are no direction, such as 0 or 2. In the
// cases 1 goes forwards and -1 goes back.
Step Move(int direction) { return { Step::Kind::Move, {}, static_cast<Direction>(direction) }; }

// An empty optional stands for a null node, which keeps a missing node apart from one that holds
// an empty string.
std::optional<std::string> DataOf(const Node<std::string>* node)
{
    return node ? std::optional<std::string>(node->Data) : std::nullopt;
}

TEST(DoublyLinkedList, CursorStopsAtBothEnds)
{
    using Text = std::optional<std::string>;
    struct Case {
        const char* Name;
        std::vector<Step> Script;
        Text Current;
        Text GetNext;
        Text GetPrevious;
    };
    // After the script come the expected current, next and previous data. In "move both ways" the
    // cursor goes a, b, c and back to b, so its neighbours are c and a. In "other direction
    // values" Next reaches b, and 0, 2 and -2 leave it there. Adding alone does not place the
    // cursor: without Start it stays null whatever moves follow.
    const Case cases[] = {
        { "empty", {}, std::nullopt, std::nullopt, std::nullopt },
        { "no start", { Add("a"), Add("b"), Next, Back, Move(1) }, std::nullopt, std::nullopt, std::nullopt },
        { "start on empty", { Start, Next }, std::nullopt, std::nullopt, std::nullopt },
        { "start", { Add("a"), Add("b"), Add("c"), Start }, "a", "b", std::nullopt },
        { "single element", { Add("a"), Start, Next, Back, Move(1), Move(-1) }, "a", std::nullopt, std::nullopt },
        { "middle", { Add("a"), Add("b"), Add("c"), Start, Next }, "b", "c", "a" },
        { "no wrap at tail", { Add("a"), Add("b"), Start, Next, Next, Move(1) }, "b", std::nullopt, "a" },
        { "no wrap at head", { Add("a"), Add("b"), Start, Back, Move(-1) }, "a", "b", std::nullopt },
        { "move both ways", { Add("a"), Add("b"), Add("c"), Start, Move(1), Move(1), Move(-1) }, "b", "c", "a" },
        { "other direction values", { Add("a"), Add("b"), Add("c"), Start, Next, Move(0), Move(2), Move(-2) }, "b", "c", "a" },
        { "add after start", { Add("a"), Start, Add("b"), Next }, "b", std::nullopt, "a" },
        { "equal data twice", { Add("a"), Add("a"), Start, Next }, "a", std::nullopt, "a" },
    };
    for (const Case& c : cases) {
        DoublyLinkedList<std::string> list;
        for (const Step& step : c.Script) {
            switch (step.What) {
            case Step::Kind::Add: list.Add(step.Data); break;
            case Step::Kind::Start: list.Start(); break;
            case Step::Kind::MoveNext: list.MoveNext(); break;
            case Step::Kind::MovePrevious: list.MovePrevious(); break;
            case Step::Kind::Move: list.Move(step.Towards); break;
            }
        }
        const Node<std::string>* current = list.Current();
        EXPECT_EQ(DataOf(current), c.Current) << c.Name;
        EXPECT_EQ(DataOf(list.Get(Direction::Next)), c.GetNext) << c.Name;
        EXPECT_EQ(DataOf(list.Get(Direction::Previous)), c.GetPrevious) << c.Name;
        // A value that is no direction gives null wherever the cursor is, even when both
        // neighbours exist.
        EXPECT_EQ(list.Get(static_cast<Direction>(0)), nullptr) << c.Name;
        EXPECT_EQ(list.Get(static_cast<Direction>(2)), nullptr) << c.Name;
        // Compares addresses, so a move between two nodes with equal data would be noticed too.
        EXPECT_EQ(list.Current(), current) << c.Name << ": Get moved the cursor";
    }
}

TEST(DoublyLinkedList, LinksRunBothWaysBetweenDistinctNodes)
{
    DoublyLinkedList<std::string> list;
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    for (int i = 0; i < 100; ++i) {
        // All data is equal, so only the addresses of the nodes can tell them apart.
        list.Add("same");
    }
    list.Start();
    EXPECT_EQ(list.Current(), list.Head());
    EXPECT_EQ(list.Head()->Previous, nullptr);
    EXPECT_EQ(list.Tail()->Next, nullptr);

    // Starts at 1 for the head; the loop then adds one for each of the 99 links.
    int forwards = 1;
    for (const Node<std::string>* node = list.Head(); node->Next != nullptr; node = node->Next) {
        EXPECT_EQ(node->Next->Previous, node);
        EXPECT_NE(node->Next, node);
        ++forwards;
    }
    EXPECT_EQ(forwards, 100);

    // From the first node, 99 moves lead to the hundredth, which must be the tail.
    for (int i = 0; i < 99; ++i) {
        list.MoveNext();
    }
    EXPECT_EQ(list.Current(), list.Tail());
}

} // namespace
