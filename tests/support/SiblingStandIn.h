// A stand-in for the sibling program Kestrium on a link transport of the test's own (no sockets):
// while it lives, a pull (RequestSiblingData, the Import commands) reaches it under KESTR2; it
// writes its exchange file JZQTEMP from the data it holds in its home folder and pokes that
// folder back into this program's link window before the request returns, as Kestrium does.
#pragma once

#include "files/core/LinkTransport.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"

#include "../files/fake_kestrium/KestriumExchange.h"

#include <QString>

#include <memory>
#include <string>

namespace vx::test {

class SiblingStandIn final : public LinkTransport {
public:
    explicit SiblingStandIn(std::string home) : home_(std::move(home)) {
        previous_ = setLinkTransport(this);
    }
    ~SiblingStandIn() override { setLinkTransport(previous_); }
    SiblingStandIn(const SiblingStandIn&) = delete;
    SiblingStandIn& operator=(const SiblingStandIn&) = delete;

    KestriumData data; // what the next pull's JZQTEMP holds
    int requests = 0;  // pulls answered

    std::unique_ptr<LinkConversation> initiate(const std::string& address,
                                               LinkStatus& status) override {
        if (address != kKestrium2LinkAddress) {
            status = LinkStatus::NoApplication;
            return nullptr;
        }
        status = LinkStatus::Ok;
        return std::make_unique<Conversation>(*this);
    }

private:
    class Conversation final : public LinkConversation {
    public:
        explicit Conversation(SiblingStandIn& sibling) : sibling_(sibling) {}
        LinkStatus poke(const std::string& item, const std::string& text) override {
            if (item != kItemReceiveRequest || text.empty()) {
                return LinkStatus::Ok;
            }
            ++sibling_.requests;
            if (!WriteRecordLines(QString::fromStdString(sibling_.home_ + "/JZQTEMP"),
                                  KestriumExchangeLines(sibling_.data))) {
                return LinkStatus::Failed;
            }
            DDE_FormInstance().Poke(kItemRequestAcknowledged, sibling_.home_);
            return LinkStatus::Ok;
        }

    private:
        SiblingStandIn& sibling_;
    };

    std::string home_;
    LinkTransport* previous_ = nullptr;
};

} // namespace vx::test
