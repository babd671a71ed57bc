#pragma once

// Values fixed per build of the product. Each one is set by whoever ships the build;
// the defaults here are neutral placeholders for the desktop build and the tests.

// Application id issued by the crash-report service (a nine-digit decimal number).
constexpr const char kCrashReportAppId[] = "100000001";

// Digit alphabet of the base-64 text exchanged with the server; must match the server.
// Default: the standard base-64 order.
constexpr const char kBase64Alphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// API base addresses of the maker's servers (scheme and host, no trailing slash); must match
// the deployment. The defaults point at the desktop build's simulated server on loopback and
// can be overridden at run time.
constexpr const char kDefaultApiBase[] = "http://127.0.0.1:18080";
constexpr const char kDefaultApiBase2[] = "http://127.0.0.1:18080";
constexpr const char kDefaultInformalApiBase[] = "http://127.0.0.1:18080";

// The maker's other app that can be launched from this one; all given by that app's release.
// Package name (its Android application id).
constexpr const char kOtherAppPackage[] = "org.example.otherapp";
// Its own link scheme.
constexpr const char kOtherAppScheme[] = "exampleotherapp";
// Its application id, used in its links.
constexpr const char kOtherAppId[] = "100000002";
// Full Java class name of its main activity.
constexpr const char kOtherAppActivity[] = "org.example.otherapp.MainActivity";
// Details page of the app in the app store; the app is named by the query key "id".
constexpr const char kOtherAppStorePage[] = "https://store.example.com/details?id=";
