// A web client that holds every request until the test answers it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Web.h"

struct FakeWeb : zs::IWebClient {
    struct Sent {
        std::string url;
        zs::FormFields fields;
        std::shared_ptr<zs::WebRequest> request;
    };
    std::vector<Sent>* sent; // owned by the test (the engine owns the client)
    explicit FakeWeb(std::vector<Sent>* log) : sent(log) {}
    std::shared_ptr<zs::WebRequest> Get(const std::string& url) override { return PostForm(url, {}); }
    std::shared_ptr<zs::WebRequest> PostForm(const std::string& url, const zs::FormFields& fields) override {
        auto r = std::make_shared<zs::WebRequest>();
        r->url = url;
        sent->push_back({url, fields, r});
        return r;
    }
    static void Answer(zs::WebRequest& r, const std::string& text, bool ok = true) {
        r.done = true;
        r.ok = ok;
        r.status = ok ? 200 : 0;
        r.text = text;
        if (!ok) r.error = "connection refused";
    }
};
