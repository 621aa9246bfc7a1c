// The base library's container templates: CmTContainer (abstract), CmTLinkedList and their iterators.
//
// Lookups never fail: an index out of range or a missing value yields the container's null element, a zero T
// (the base's `find` answers null instead). Elements compare with T's equality; for pointer elements that is
// the same pointer. Plain single-threaded classes.
#pragma once

#include <cstdint>

namespace Korvandel {

template <class T>
class CmTIterator {
public:
    // Iterators are handed out by newIterator and deleted by the caller through this base.
    virtual ~CmTIterator() = default;
    virtual bool isDone() const = 0;
    virtual T* next() = 0;      // the current element, then moves on; the null element at the end
    virtual T* previous() = 0;  // the current element, then moves back; the null element at the end
    virtual T* current() = 0;
    virtual void first() = 0;
    virtual void last() = 0;
};

template <class T>
class CmTContainer {
public:
    CmTContainer() : nullElement_(new T()) {}
    CmTContainer(const CmTContainer&) = delete;
    CmTContainer& operator=(const CmTContainer&) = delete;
    virtual ~CmTContainer() { delete nullElement_; }

    virtual CmTContainer* newInstance() const = 0;
    virtual int32_t total() const { return count_; }
    virtual int32_t count() const { return count_; }
    virtual bool isEmpty() const { return count_ == 0; }
    virtual int32_t add(const T& value) = 0;
    virtual int32_t removeValue(const T& value) = 0;
    virtual int32_t removeAtIterator(CmTIterator<T>& iterator) = 0;
    virtual int32_t removeAt(int32_t index) = 0;
    virtual void removeAll() = 0;

    virtual T* at(int32_t index) {
        CmTIterator<T>* it = newIterator();
        T* found = nullElement();
        for (int32_t i = 0; !it->isDone(); ++i) {
            T* element = it->next();
            if (i == index) {
                found = element;
                break;
            }
        }
        delete it;
        return found;
    }

    virtual T* find(const T& value) {
        CmTIterator<T>* it = newIterator();
        T* found = nullptr;
        while (!it->isDone() && !found) {
            T* element = it->next();
            if (*element == value) found = element;
        }
        delete it;
        return found;
    }

    virtual int32_t contains(const T& value) { return countOf(value) > 0 ? 1 : 0; }

    virtual int32_t countOf(const T& value) {
        CmTIterator<T>* it = newIterator();
        int32_t n = 0;
        while (!it->isDone())
            if (*it->next() == value) ++n;
        delete it;
        return n;
    }

    // A new iterator on the first element; the caller deletes it.
    virtual CmTIterator<T>* newIterator() = 0;

    // The zero element, handed out where an element is asked for and none exists; it reads zero again each
    // time, whatever a caller wrote into it before.
    T* nullElement() {
        *nullElement_ = T();
        return nullElement_;
    }

protected:
    T* nullElement_;
    int32_t count_ = 0;
};

template <class T>
class CmTLinkedList;

template <class T>
class CmTLinkedListIterator : public CmTIterator<T> {
public:
    explicit CmTLinkedListIterator(CmTLinkedList<T>& list) : list_(list), node_(list.head_) {}

    bool isDone() const override { return !node_; }

    T* next() override {
        if (!node_) return list_.nullElement();
        T* element = &node_->element;
        node_ = node_->next;
        return element;
    }

    T* previous() override {
        if (!node_) return list_.nullElement();
        T* element = &node_->element;
        node_ = list_.nodeBefore(node_);
        return element;
    }

    T* current() override { return node_ ? &node_->element : list_.nullElement(); }
    void first() override { node_ = list_.head_; }
    void last() override { node_ = list_.tail_; }

private:
    friend class CmTLinkedList<T>;
    CmTLinkedList<T>& list_;
    typename CmTLinkedList<T>::Node* node_;
};

template <class T>
class CmTLinkedList : public CmTContainer<T> {
public:
    CmTLinkedList() = default;
    ~CmTLinkedList() override { removeAll(); }

    CmTContainer<T>* newInstance() const override { return new CmTLinkedList<T>(); }

    int32_t add(const T& value) override {
        Node* node = new Node{nullptr, value};
        if (tail_)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
        ++this->count_;
        return 1;
    }

    int32_t removeValue(const T& value) override {
        const int32_t index = indexOf(value);
        return index < 0 ? 0 : removeAt(index);
    }

    // Removes the first element equal to the iterator's current one. When that is the iterator's own node,
    // the iterator moves on to the following node first, so it never points at a freed node.
    int32_t removeAtIterator(CmTIterator<T>& iterator) override {
        const int32_t index = indexOf(*iterator.current());
        if (index < 0) return 0;
        if (auto* own = dynamic_cast<CmTLinkedListIterator<T>*>(&iterator); own && own->node_ == nodeAt(index))
            own->node_ = own->node_->next;
        return removeAt(index);
    }

    int32_t removeAt(int32_t index) override {
        if (index < 0 || index >= this->count_) return 0;
        if (index == this->count_ - 1) {
            removeLast();
            return 1;
        }
        Node* victim;
        if (index == 0) {
            victim = head_;
            head_ = victim->next;
        } else {
            Node* before = nodeAt(index - 1);
            victim = before->next;
            before->next = victim->next;
        }
        delete victim;
        --this->count_;
        return 1;
    }

    // Removes the tail element and returns its value (the null element's when the list is empty).
    T removeLast() {
        if (!tail_) return T();
        Node* victim = tail_;
        T value = victim->element;
        tail_ = nodeBefore(victim);
        if (tail_)
            tail_->next = nullptr;
        else
            head_ = nullptr;
        delete victim;
        --this->count_;
        return value;
    }

    void removeAll() override {
        while (head_) {
            Node* next = head_->next;
            delete head_;
            head_ = next;
        }
        tail_ = nullptr;
        this->count_ = 0;
    }

    T* at(int32_t index) override {
        Node* node = index >= 0 && index < this->count_ ? nodeAt(index) : nullptr;
        return node ? &node->element : this->nullElement();
    }

    T* find(const T& value) override {
        for (Node* n = head_; n; n = n->next)
            if (n->element == value) return &n->element;
        return this->nullElement();
    }

    int32_t countOf(const T& value) override {
        int32_t k = 0;
        for (Node* n = head_; n; n = n->next)
            if (n->element == value) ++k;
        return k;
    }

    CmTIterator<T>* newIterator() override { return new CmTLinkedListIterator<T>(*this); }

private:
    friend class CmTLinkedListIterator<T>;

    struct Node {
        Node* next;
        T element;
    };

    Node* nodeAt(int32_t index) const {
        Node* n = head_;
        while (n && index-- > 0) n = n->next;
        return n;
    }

    Node* nodeBefore(const Node* node) const {
        if (node == head_) return nullptr;
        Node* n = head_;
        while (n && n->next != node) n = n->next;
        return n;
    }

    int32_t indexOf(const T& value) const {
        int32_t i = 0;
        for (Node* n = head_; n; n = n->next, ++i)
            if (n->element == value) return i;
        return -1;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
};

}  // namespace Korvandel
