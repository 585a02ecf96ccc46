/*
 * Resolves image names to full paths, serves hits from one map, and on a miss creates the texture
 * from a decode done on the spot or by the loader thread. Textures enter the map through store and
 * leave it through erase or removeAllTextures, which keep m_bytes equal to the sum of the entries'
 * recorded bytes. The frame hook runs frameStart, which stores finished decodes and runs their
 * callbacks, then purges if asked, then trims to the budget. A retain count of one means that only
 * the cache holds a texture, and that is what purge and trim look for.
 */
#include "engine/sprites/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
TextureCache* g_instance = nullptr;
}

// One thread that decodes image files, oldest job first. Jobs are made,
// taken and destroyed on the rendering thread only; the loading thread
// touches nothing of a job but its file and image, and the done flag under
// the lock.
class TextureCache::Loader {
public:
    // Owned by m_jobs from add until take or takeDone; m_queue holds only a raw pointer to it.
    struct Job {
        std::string full;  // the file
        std::string name;  // the name first asked for
        std::vector<Loaded> loaded;
        Image image;
        bool done = false;
        bool decoded = false;
    };

    Loader() : m_thread([this] { run(); }) {}
    // The flag is set under the lock so the thread cannot miss it between testing its condition
    // and going to sleep. A decode under way runs to its end, queued ones never start, and the
    // jobs are freed only after the join.
    ~Loader() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Needs no lock: the loading thread never touches m_jobs, and a job's path does not change
    // once it is added.
    Job* find(const std::string& full) {
        for (const std::unique_ptr<Job>& job : m_jobs)
            if (job->full == full) return job.get();
        return nullptr;
    }

    void add(std::unique_ptr<Job> job) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The raw pointer is queued first, because the move on the next line empties `job`.
        m_queue.push_back(job.get());
        m_jobs.push_back(std::move(job));
        m_wake.notify_one();
    }

    // Hands the job over: one not started yet comes back not done (the
    // caller decodes it), one under way is waited for.
    std::unique_ptr<Job> take(Job* job) {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto queued = std::find(m_queue.begin(), m_queue.end(), job);
        // A job no longer in the queue is under way or done. For a done one the wait returns at
        // once; otherwise it gives up the lock so that run can set the flag.
        if (queued != m_queue.end()) m_queue.erase(queued);
        else m_finished.wait(lock, [job] { return job->done; });
        auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [job](const auto& j) { return j.get() == job; });
        std::unique_ptr<Job> out = std::move(*it);
        m_jobs.erase(it);
        return out;
    }

    // The jobs done so far, in the order they were asked for.
    std::vector<std::unique_ptr<Job>> takeDone() {
        // Unfinished jobs stay in m_jobs, so find still meets them. The result is a separate list,
        // so callbacks run by the caller can add new jobs without disturbing it.
        std::vector<std::unique_ptr<Job>> out;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if ((*it)->done) {
                out.push_back(std::move(*it));
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Tested before the queue is read, so stopping leaves the remaining jobs undecoded.
            if (m_stop) return;
            Job* job = m_queue.front();
            m_queue.pop_front();
            // Decoding without the lock lets the rendering thread add and look up jobs meanwhile.
            // The pointer stays valid because take waits for done and takeDone skips jobs that are
            // not done.
            lock.unlock();
            const bool decoded = job->image.initWithImageFile(job->full);  // logs why when it cannot
            lock.lock();
            // Both flags change under the lock, so a thread that sees done there also sees the
            // result and the finished image.
            job->decoded = decoded;
            job->done = true;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<Job*> m_queue;                 // not started yet
    std::vector<std::unique_ptr<Job>> m_jobs;  // not taken yet
    bool m_stop = false;
    std::thread m_thread;  // last: starts once the rest is made
};

TextureCache* TextureCache::getInstance() {
    if (!g_instance) g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::TextureCache() {
    // The hook captures `this`, so it has to be removed before the cache goes away.
    m_frameHook = FrameHooks::add([this](float) { frameStart(); });
}

TextureCache::~TextureCache() {
    // The hook goes first so no frame step reaches a half-destroyed cache. Resetting the loader
    // then joins its thread and destroys the jobs not yet taken, without running their callbacks.
    FrameHooks::remove(m_frameHook);
    m_loader.reset();
    removeAllTextures();
}

Texture2D* TextureCache::use(Entry& entry) {
    // A counter, not a time: each use gets a higher number, so the lowest lastUse is the least
    // recent.
    entry.lastUse = ++m_clock;
    return entry.texture;
}

Texture2D* TextureCache::store(const std::string& key, Texture2D* texture) {
    // Retained before the old entry is erased, so storing the texture a key already holds cannot
    // free it.
    texture->retain();
    auto it = m_textures.find(key);
    if (it != m_textures.end()) erase(it);
    Entry& entry = m_textures[key];
    entry.texture = texture;
    // Recorded once, so that erase subtracts exactly what was added here.
    entry.bytes = texture->memoryBytes();
    m_bytes += entry.bytes;
    return use(entry);
}

void TextureCache::erase(std::unordered_map<std::string, Entry>::iterator it) {
    m_bytes -= it->second.bytes;
    Texture2D* texture = it->second.texture;
    // The entry leaves the map before the release, so the map never points to a freed texture.
    // Only this iterator becomes invalid, which the removal loops rely on.
    m_textures.erase(it);
    texture->release();
}

Texture2D* TextureCache::addImage(const std::string& path, Missing whenMissing) {
    if (path.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (!full.empty()) {
        auto it = m_textures.find(full);
        if (it != m_textures.end()) return use(it->second);
        if (Loader::Job* pending = m_loader ? m_loader->find(full) : nullptr) {
            // Asked for ahead: decoded already, or now.
            std::unique_ptr<Loader::Job> job = m_loader->take(pending);
            // A job pulled from the queue unstarted is decoded here, on the calling thread.
            if (!job->done) job->decoded = job->image.initWithImageFile(full);
            Texture2D* tex = job->decoded ? Texture2D::createWithImage(job->image, job->name) : nullptr;
            // Stored before the callbacks run, so one that looks the file up finds it cached. They
            // run inside this call, with null after a failure, instead of waiting for the next
            // frame step.
            if (tex) store(full, tex);
            for (const Loaded& loaded : job->loaded)
                if (loaded) loaded(tex);
            if (tex) return tex;
        } else {
            Image image;
            if (image.initWithImageFile(full)) {
                if (Texture2D* tex = Texture2D::createWithImage(image, path)) return store(full, tex);
            }
        }
        // Damaged: Image has logged why.
    }
    // Reached by missing and damaged files alike; `full` is empty only for a missing one, which
    // decides whether a line is logged here.
    if (whenMissing == Missing::Placeholder && PlaceholderFactory::isEnabled()) {
        if (full.empty()) logDebug("TextureCache: %s missing, using a placeholder", path.c_str());
        return PlaceholderFactory::textureFor(path);
    }
    if (full.empty()) log("TextureCache: image %s not found", path.c_str());
    return nullptr;
}

void TextureCache::addImageAsync(const std::string& path, Loaded loaded) {
    const std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    // An empty or unresolved name runs the callback with null before this call returns, so callers
    // must be ready for that.
    if (full.empty()) {
        if (loaded) loaded(nullptr);
        return;
    }
    auto it = m_textures.find(full);
    if (it != m_textures.end()) {
        if (loaded) loaded(use(it->second));
        return;
    }
    if (!m_loader) m_loader = std::make_unique<Loader>();
    // A second request for a file on its way only adds its callback. The loading thread does not
    // read that list, so no lock is taken.
    if (Loader::Job* pending = m_loader->find(full)) {
        pending->loaded.push_back(std::move(loaded));
        return;
    }
    auto job = std::make_unique<Loader::Job>();
    job->full = full;
    job->name = path;
    job->loaded.push_back(std::move(loaded));
    m_loader->add(std::move(job));
}

void TextureCache::takeLoaded() {
    if (!m_loader) return;
    for (std::unique_ptr<Loader::Job>& job : m_loader->takeDone()) {
        Texture2D* tex = nullptr;
        auto it = m_textures.find(job->full);
        // An entry may have appeared under this path since the job was queued, for instance from
        // pixels stored with the path as key. It is kept, and the decoded image is dropped.
        if (it != m_textures.end()) {
            tex = use(it->second);
        } else if (job->decoded) {
            tex = Texture2D::createWithImage(job->image, job->name);
            if (tex) store(job->full, tex);
        }
        for (const Loaded& loaded : job->loaded)
            if (loaded) loaded(tex);
    }
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* tex = Texture2D::createWithImage(image, key);
    // On failure an existing entry under the key stays as it was.
    if (!tex) return nullptr;
    return store(key, tex);
}

Texture2D* TextureCache::addRawData(const uint8_t* premultipliedRgba, int width, int height,
                                    const std::string& key) {
    Texture2D* tex = Texture2D::createWithData(premultipliedRgba, width, height, key);
    if (!tex) return nullptr;
    return store(key, tex);
}

// Tries the key as given, then as a file name. It does not go through use, so a lookup does not
// make the texture count as recently used.
Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.texture;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (full.empty()) return nullptr;
    it = m_textures.find(full);
    return it != m_textures.end() ? it->second.texture : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Taken before erase, which invalidates `it`.
        auto next = std::next(it);
        if (it->second.texture == texture) erase(it);
        it = next;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end()) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(key);
        if (!full.empty()) it = m_textures.find(full);
    }
    if (it == m_textures.end()) return;
    erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        auto next = std::next(it);
        if (it->second.texture->retainCount() == 1) erase(it);
        it = next;
    }
}

void TextureCache::removeUnusedTexturesNextFrame() { m_purgeNextFrame = true; }

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Entry> old;
    // The map is already empty and the byte count zero while the releases run.
    old.swap(m_textures);
    m_bytes = 0;
    for (auto& entry : old) entry.second.texture->release();
}

void TextureCache::keepToBudget() {
    if (m_bytes <= m_budget) return;
    // Keys are copied because erasing changes the map. Sorting puts the lowest lastUse first. With
    // a budget of 48 MB, 60 held and unused textures of 5, 10 and 3 MB from oldest to newest, the
    // first two go (55, then 45) and the third stays.
    std::vector<std::pair<uint64_t, std::string>> unused;
    for (const auto& [key, entry] : m_textures)
        if (entry.texture->retainCount() == 1) unused.emplace_back(entry.lastUse, key);
    std::sort(unused.begin(), unused.end());
    for (const auto& [lastUse, key] : unused) {
        if (m_bytes <= m_budget) break;
        erase(m_textures.find(key));
    }
}

void TextureCache::frameStart() {
    // Comes first, so callbacks can retain their textures before the purge and the budget look at
    // who holds what.
    takeLoaded();
    if (m_purgeNextFrame) {
        m_purgeNextFrame = false;
        removeUnusedTextures();
        PlaceholderFactory::removeUnused();
    }
    keepToBudget();
}

} // namespace engine
