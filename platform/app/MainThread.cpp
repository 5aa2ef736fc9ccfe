/*
 * Keeps one mutex-guarded deque shared by all threads. post appends to it, runPending drains it on
 * the main thread, and clear empties it.
 */
#include "platform/app/MainThread.hpp"

#include <deque>
#include <mutex>

namespace aster {

namespace {
struct Queue {
    std::mutex lock;
    std::deque<MainThread::Task> tasks;
};

Queue& queue() {
    static Queue instance;
    return instance;
}
}  // namespace

void MainThread::post(Task task) {
    Queue& q = queue();
    const std::lock_guard guard(q.lock);
    q.tasks.push_back(std::move(task));
}

void MainThread::runPending() {
    Queue& q = queue();
    std::size_t count = 0;
    {
        const std::lock_guard guard(q.lock);
        // The count is fixed before any task runs, so tasks posted during this pass wait for the
        // next call; three queued tasks that each post one run exactly three.
        count = q.tasks.size();
    }
    // One task at a time, taken under the lock and run outside it, so a task may post.
    for (; count > 0; --count) {
        Task task;
        {
            const std::lock_guard guard(q.lock);
            // Another thread's clear may have emptied the queue meanwhile, so the pass ends early.
            if (q.tasks.empty()) return;
            task = std::move(q.tasks.front());
            q.tasks.pop_front();
        }
        // A throw leaves runPending with this task already popped and the rest still queued.
        task();
    }
}

void MainThread::clear() {
    std::deque<Task> dropped;
    {
        Queue& q = queue();
        const std::lock_guard guard(q.lock);
        // The tasks are swapped out and destroyed after the lock is released, so a captured object
        // whose destructor posts does not lock the non-recursive mutex twice.
        dropped.swap(q.tasks);
    }
}

std::size_t MainThread::pending() {
    Queue& q = queue();
    const std::lock_guard guard(q.lock);
    return q.tasks.size();
}

}  // namespace aster
