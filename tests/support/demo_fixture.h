#pragma once
// Test support: the demo price-list service started in-process on 127.0.0.1,
// with a certificate made for this run and a copy of the sample price lists
// that a test may change.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "demo_service.h"
#include "support/certificates.h"
#include "support/sandbox.h"

namespace pricora::test_support {

class DemoServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(tls_dir_);
    cert_.WritePem(ca_bundle());
    cert_.WriteKeyPem(tls_dir_ / "key.pem");
    fs::copy(PRICORA_DEMO_DATA_DIR, served_, fs::copy_options::recursive);
    demo::DemoServiceConfig config;
    config.cert_file = ca_bundle();
    config.key_file = (tls_dir_ / "key.pem").string();
    config.data_dir = served_.string();
    std::string error;
    service_ = demo::DemoService::Start(config, &error);
    ASSERT_TRUE(service_) << error;
  }
  void TearDown() override { service_.reset(); }

  std::string ca_bundle() const { return (tls_dir_ / "cert.pem").string(); }

  TempDir temp_{"demo"};
  const std::filesystem::path tls_dir_ = temp_.path() / "tls";
  const std::filesystem::path served_ = temp_.path() / "served";
  Certificate cert_{"IP:127.0.0.1"};
  std::unique_ptr<demo::DemoService> service_;
};

}  // namespace pricora::test_support
