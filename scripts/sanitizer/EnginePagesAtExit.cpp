// Linked into the test programs of a sanitized build only.
//
// What the web engine allocates itself is left out of the leak check
// (EngineAllocations.cpp), and the leak check takes whatever such memory
// points to as live. The engine points to every page and profile, so one of
// ours that is never deleted went unseen, with all it holds. Every QObject is
// followed from its construction to its destruction instead, through the
// hooks Qt keeps for its tools, and a page or profile still alive once the
// application object is gone fails the program, with where it was made.
#include <QObject>

#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_set>
#include <vector>

// Qt's table of tool hooks (its private qhooks_p.h).
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

constexpr int addQObjectHook = 3;
constexpr int removeQObjectHook = 4;

struct LiveObjects
{
    std::mutex mutex;
    std::unordered_set<QObject *> objects;
};

// Never destroyed: objects still go after the static destructors have run.
LiveObjects &live()
{
    static auto *objects = new LiveObjects;
    return *objects;
}

void added(QObject *object)
{
    LiveObjects &objects = live();
    const std::lock_guard lock(objects.mutex);
    objects.objects.insert(object);
}

void removed(QObject *object)
{
    LiveObjects &objects = live();
    const std::lock_guard lock(objects.mutex);
    objects.objects.erase(object);
}

void checkEnginePagesAtExit()
{
    std::vector<QObject *> left;
    {
        LiveObjects &objects = live();
        const std::lock_guard lock(objects.mutex);
        for (QObject *object : objects.objects) {
            if (object->inherits("QWebEnginePage") || object->inherits("QWebEngineProfile"))
                left.push_back(object);
        }
    }
    if (left.empty())
        return;
    for (QObject *object : left) {
        std::fprintf(stderr, "ERROR: a %s is still alive at exit\n", object->metaObject()->className());
        __asan_describe_address(object);
    }
    // The leak check still reports what it finds; then the program fails
    // even if it found nothing.
    __lsan_do_leak_check();
    std::fflush(stderr);
    _exit(1);
}

const bool followed = [] {
    qtHookData[addQObjectHook] = reinterpret_cast<quintptr>(&added);
    qtHookData[removeQObjectHook] = reinterpret_cast<quintptr>(&removed);
    std::atexit(checkEnginePagesAtExit);
    return true;
}();

} // namespace
