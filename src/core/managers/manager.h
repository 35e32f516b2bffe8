// What the job-information list and the spool queue have in common: a queue of heap nodes behind a sentinel, in a
// record that the host owns. Their nodes outlive jobs and come from any thread, so they are not job memory.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <utility>

#include "platform/thread.h"

namespace vesk {

static_assert(sizeof(JobManage) == 88 && offsetof(JobManage, lock) == 32);
static_assert(sizeof(QueueManage) == 88 && offsetof(QueueManage, lock) == 32);

template <class Node>
Node* queue_NewNode() {
    return static_cast<Node*>(std::calloc(1, sizeof(Node)));
}

template <class Manager>
bool queue_IsReady(const Manager* manager) {
    return manager && manager->initialised;
}

template <class Node, class Manager>
void* queue_Init(Manager* manager, int32_t limit) {
    if (!manager) return nullptr;
    Node* sentinel = queue_NewNode<Node>();
    *manager = {sentinel != nullptr, sentinel, sentinel, 0, limit, {}, sentinel, {10000, 10}};
    sys_InitLock(manager->lock);
    return sentinel ? static_cast<void*>(sentinel) : manager;
}

// Appends the node that makeNode() returns, unless that is null or the queue has no room.
template <class Manager, class MakeNode>
bool queue_Append(Manager* manager, MakeNode&& makeNode) {
    if (!queue_IsReady(manager)) return false;
    const LockGuard guard(manager->lock);
    if (manager->limit != 0 && manager->count >= manager->limit) return false;
    auto* node = makeNode();
    if (!node) return false;
    std::exchange(manager->tail, node)->pNext = node;
    ++manager->count;
    return true;
}

// Unlinks the oldest node; null when there is none.
template <class Manager>
auto* queue_TakeFirst(Manager& manager) {
    const LockGuard guard(manager.lock);
    auto* node = manager.head->pNext;
    if (!node) return node;
    manager.head->pNext = node->pNext;
    if (manager.tail == node) manager.tail = manager.head;
    if (manager.current == node) manager.current = manager.head;
    --manager.count;
    return node;
}

// Leaves the manager uninitialised.
template <class Manager, class FreeNode>
void queue_Free(Manager* manager, FreeNode&& freeNode) {
    if (!queue_IsReady(manager)) return;
    const LockGuard guard(manager->lock);
    while (auto* node = queue_TakeFirst(*manager)) freeNode(node);
    std::free(manager->head);
    manager->head = manager->tail = manager->current = nullptr;
    manager->initialised = 0;
}

}  // namespace vesk
