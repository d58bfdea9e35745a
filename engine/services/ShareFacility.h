#pragma once
// The system's share sheet: hands a subject and a text to an app the player picks.
#include <memory>
#include <string>
#include <string_view>

namespace engine::services {

class ShareFacility {
  public:
    virtual ~ShareFacility() = default;
    // `chooserTitle` titles the app picker where the system shows one ("Share Via").
    virtual void shareText(std::string_view subject, std::string_view text,
                           std::string_view chooserTitle = {}) = 0;

    static ShareFacility& shared();
    static void setShared(std::unique_ptr<ShareFacility> facility);
};

// Records every call and hands the text to the system's own facility where it has one (in a
// browser: the page's share sheet, else the clipboard; on the desktop nothing).
class LocalShareFacility : public ShareFacility {
  public:
    void shareText(std::string_view subject, std::string_view text,
                   std::string_view chooserTitle = {}) override;
    int shareCount() const { return shares_; }

  private:
    int shares_ = 0;
};

}  // namespace engine::services
