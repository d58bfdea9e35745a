#pragma once
// What the leaderboard and profile screens share: one server exchange sent when the screen
// opens, a spinner while its answer is awaited, a notice line for an empty or unreadable
// answer, the connection dialog ("OK" closes it, "Retry" asks again) when no answer comes,
// and the way back to "StartNew".
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Text.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"

namespace game::ranks {

class RankScreen : public engine::Component {
  public:
    // Shown while an answer is awaited (it turns through its spinnerController).
    engine::Ref<engine::Object> spinner;
    // A line over the content for an empty or failed answer; hidden otherwise.
    engine::Ref<engine::ui::Text> notice;

    // Globals.initialize(), opened(), then load().
    void start() override;
    // Keeps the spinner shown exactly while an answer is awaited; the back key goes back.
    void update() override;
    // Sends the screen's exchange (again) and hides the notice.
    void load();
    // Click sound, then "StartNew".
    void backClicked();
    bool loading() const { return loading_; }

  protected:
    // Shows what the screen knows before the answer comes.
    virtual void opened() {}
    // Sends the exchange through runner(); the answer goes to answered() or failed().
    virtual void send() = 0;
    // The request runner on the screen's object (null, with an error line, when missing).
    REST2020* runner();

    // Marks the answer as come; true when its status is below 400 (else one error line
    // naming `what`, and the notice `failedTxt`).
    bool answered(engine::net::WebRequest& www, const std::string& what,
                  const std::string& failedTxt);
    // No answer came: the notice, then the connection dialog.
    void failed(const std::string& noticeTxt);
    void showNotice(const std::string& text);

    // Reads the body as R; with no record (an empty body) or a failed read, one error line
    // naming `what`, the notice `failedTxt` and nothing.
    template <class R>
    std::optional<R> read(engine::net::WebRequest& www, const std::string& what,
                          const std::string& failedTxt) {
        if (!answered(www, what, failedTxt)) return std::nullopt;
        auto r = R::CreateFromJSON(www.body());
        if (r) return std::move(*r);
        // A failed read has written its own error line.
        if (!r.failed) logEmpty(what);
        showNotice(failedTxt);
        return std::nullopt;
    }

    // A request callback that reaches `op` while this screen exists.
    template <class T>
    REST2020::Callback callback(void (T::*op)(engine::net::WebRequest&)) {
        const engine::Ref<T> self = refAs<T>();
        return [self, op](engine::net::WebRequest& www) {
            if (auto* s = self.get()) (s->*op)(www);
        };
    }

    Requests requests;

  private:
    static void logEmpty(const std::string& what);
    void onDialogClick(int id);

    bool loading_ = false;
    engine::Ref<engine::Object> dialog_;
};

// "/globalrank": _id, playername.
void globalrankRequest(REST2020* urlLoader, REST2020::Callback onComplete,
                       REST2020::Callback onError);

}  // namespace game::ranks
