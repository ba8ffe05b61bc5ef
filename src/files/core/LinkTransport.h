// The link with the sibling uncertainty program: a conversation in which one program pokes a
// short text into a named item of the other's link window, and the other acknowledges it.
// A conversation is addressed by the other program's application name and the topic
// ("KESTR2|DDE_Form"). Opening it tells "no application answered" apart from other failures,
// so that the caller can tell the user the sibling is not running.
//
// The program's transport runs over local sockets (LocalLink.h); tests install a fake.
#pragma once

#include <memory>
#include <string>

namespace vx {

// Names of the conversation.
inline constexpr const char* kLinkTopic = "DDE_Form";
inline constexpr const char* kVeltraxLinkAddress = "Veltrax|DDE_Form";
inline constexpr const char* kKestrium2LinkAddress = "KESTR2|DDE_Form";
inline constexpr const char* kKestrium3LinkAddress = "KESTR3|DDE_Form";
inline constexpr const char* kItemReceiveRequest = "txt_ReceiveRequest";
inline constexpr const char* kItemRequestAcknowledged = "txt_RequestAcknowledged";

enum class LinkStatus {
    Ok,
    NoApplication, // no program answers under that application name and topic
    Failed,        // the program answered, but the poke was refused, lost or timed out
};

// One open conversation with a program's link window.
class LinkConversation {
public:
    virtual ~LinkConversation() = default;
    // Sends text to the item and waits for the acknowledgement. While it waits, pokes that
    // arrive at this program's own link window are served (the sibling pokes back before it
    // acknowledges), but no user input is handled. The wait ends after a time-out.
    virtual LinkStatus poke(const std::string& item, const std::string& text) = 0;
};

class LinkTransport {
public:
    virtual ~LinkTransport() = default;
    // Opens a conversation with the program's link window at the address ("KESTR2|DDE_Form").
    // On failure returns nullptr and sets status to NoApplication or Failed.
    virtual std::unique_ptr<LinkConversation> initiate(const std::string& address,
                                                       LinkStatus& status) = 0;
};

// The installed transport; the local-socket transport until another is installed.
LinkTransport& linkTransport();
// Installs a transport (not owned) and returns the previous one; nullptr restores the default.
LinkTransport* setLinkTransport(LinkTransport* transport);

} // namespace vx
