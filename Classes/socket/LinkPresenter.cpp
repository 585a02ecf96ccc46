/*
 * Hands out the presenter the connection draws with, falling back to one that only logs. Callers
 * can use the result of installed() without a null check, but must expect null nodes from its
 * create methods.
 */
#include "socket/LinkPresenter.h"

#include "engine/base/Log.h"

namespace {

// Before the widget kit is plugged in: nothing to show, so say it in the log.
class LogPresenter : public LinkPresenter {
public:
    engine::Node* createToast(const std::string& text, int size, std::optional<float> seconds) override {
        engine::log("LinkPresenter: toast \"%s\" (no toast widget installed)", text.c_str());
        return nullptr;
    }
    engine::Node* createLabelToast(engine::Node*) override {
        engine::log("LinkPresenter: label toast (no toast widget installed)");
        return nullptr;
    }
    bool isToast(const engine::Node*) const override { return false; }
    bool showsText(const engine::Node*, const std::string&) const override { return false; }
    void restartToast(engine::Node*) override {}
    engine::Node* createConnectDialog(const std::string& text) override {
        engine::log("LinkPresenter: connection dialog \"%s\" (no dialog widget installed)", text.c_str());
        return nullptr;
    }
    void showMoneyNotice() override { engine::log("LinkPresenter: not-enough-currency prompt (no hub installed)"); }
    bool isLoginShown() const override { return false; }
};

LinkPresenter* g_presenter = nullptr;

} // namespace

LinkPresenter::~LinkPresenter() {
    // Only the installed presenter clears the pointer, so destroying one that was already replaced
    // leaves its successor in place.
    if (g_presenter == this) g_presenter = nullptr;
}

void LinkPresenter::install(LinkPresenter* presenter) { g_presenter = presenter; }

LinkPresenter* LinkPresenter::installed() {
    // Built on the first call and kept for the rest of the run, so its address stays valid for
    // callers that hold it.
    static LogPresenter fallback;
    return g_presenter ? g_presenter : &fallback;
}
