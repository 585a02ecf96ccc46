#include "platform/ProtectedStore.h"

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

namespace {

// The stand-in: one property list of key -> secret, rewritten whole
// (atomically, owner-only) on every change.
class FileBackend : public ProtectedStore::Backend {
public:
    bool put(const std::string& key, const std::string& secret) override {
        if (!engine::PropertyList::isStorableText(key) || !engine::PropertyList::isStorableText(secret)) return false;
        engine::Dictionary* all = load();
        all->setObject(engine::String::create(secret), key);
        return save(all);
    }
    std::optional<std::string> get(const std::string& key) override {
        auto* value = load()->objectFor<engine::String>(key);
        if (!value) return std::nullopt;
        return value->getString();
    }
    bool remove(const std::string& key) override {
        engine::Dictionary* all = load();
        if (!all->objectForKey(key)) return true;
        all->removeObjectForKey(key);
        return save(all);
    }

private:
    static engine::Dictionary* load() {
        const std::string path = ProtectedStore::standInPath();
        engine::Dictionary* all = nullptr;
        if (engine::FileUtils::getInstance()->isFileExist(path))
            all = engine::PropertyList::readDictionaryFromFile(path);
        return all ? all : engine::Dictionary::create();
    }
    static bool save(engine::Dictionary* all) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::string xml;
        if (!engine::PropertyList::toXml(all, xml) ||
            !files->createDirectory(files->getWritablePath() + "protected") ||
            !files->writeToFile(ProtectedStore::standInPath(), xml)) {
            engine::log("ProtectedStore: cannot write the store");
            return false;
        }
        return true;
    }
};

} // namespace

ProtectedStore* ProtectedStore::getInstance() {
    static ProtectedStore instance;
    return &instance;
}

ProtectedStore::ProtectedStore() = default;

std::string ProtectedStore::standInPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "protected/secrets.plist";
}

void ProtectedStore::setBackend(std::unique_ptr<Backend> backend) { m_backend = std::move(backend); }

ProtectedStore::Backend& ProtectedStore::backend() {
    if (!m_backend) m_backend = std::make_unique<FileBackend>();
    return *m_backend;
}

bool ProtectedStore::putSecret(const std::string& key, const std::string& secret) {
    return !key.empty() && backend().put(key, secret);
}

std::string ProtectedStore::getSecret(const std::string& key) { return backend().get(key).value_or(std::string()); }

bool ProtectedStore::hasSecret(const std::string& key) { return backend().get(key).has_value(); }

bool ProtectedStore::removeSecret(const std::string& key) { return backend().remove(key); }
