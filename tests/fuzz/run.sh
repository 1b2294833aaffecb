#!/usr/bin/env bash
echo "fuzz: no fuzz target yet"
