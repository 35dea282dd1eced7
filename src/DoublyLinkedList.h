#pragma once

#include "Direction.h"

#include <deque>
#include <utility>

template <typename T>
class Node {
public:
    explicit Node(T data) : Data(std::move(data)) { }

    T Data;
    // Links do not own: the list owns every node.
    Node* Next { nullptr };
    Node* Previous { nullptr };
};

// A list with one cursor for paging through a fixed sequence: fill it with Add, then Start, then move.
// The cursor stops at both ends and never wraps.
template <typename T>
class DoublyLinkedList {
public:
    DoublyLinkedList() = default;
    // Nodes point at each other, so the list stays where it was made.
    DoublyLinkedList(const DoublyLinkedList&) = delete;
    DoublyLinkedList& operator=(const DoublyLinkedList&) = delete;

    Node<T>* Head() const { return _head; }
    Node<T>* Tail() const { return _tail; }
    // None until Start.
    Node<T>* Current() const { return _current; }

    // Links a new node at the tail; the cursor does not move.
    void Add(T data)
    {
        Node<T>& node = _nodes.emplace_back(std::move(data));
        if (_tail == nullptr) {
            _head = &node;
        } else {
            _tail->Next = &node;
            node.Previous = _tail;
        }
        _tail = &node;
    }

    void Start() { _current = _head; }

    void MoveNext()
    {
        if (_current != nullptr && _current->Next != nullptr) {
            _current = _current->Next;
        }
    }

    void MovePrevious()
    {
        if (_current != nullptr && _current->Previous != nullptr) {
            _current = _current->Previous;
        }
    }

    // The cursor's neighbour in that direction, or null. Never moves the cursor.
    Node<T>* Get(Direction direction) const
    {
        if (_current == nullptr) {
            return nullptr;
        }
        switch (direction) {
        case Direction::Next:
            return _current->Next;
        case Direction::Previous:
            return _current->Previous;
        }
        return nullptr;
    }

    void Move(Direction direction)
    {
        switch (direction) {
        case Direction::Next:
            MoveNext();
            return;
        case Direction::Previous:
            MovePrevious();
            return;
        }
    }

private:
    // A deque keeps its elements in place as it grows, so the links stay valid.
    std::deque<Node<T>> _nodes;
    Node<T>* _head { nullptr };
    Node<T>* _tail { nullptr };
    Node<T>* _current { nullptr };
};
